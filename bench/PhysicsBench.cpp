// One physics step of a busy level: the road moving under everything, the pieces of shattered
// vehicles tumbling and lying on it, and the absorb ray sweeping through them.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/random/Random.h"

namespace {

using engine::BoxCollider;
using engine::Engine;
using engine::PhysicsWorld;
using engine::RigidBody;
using engine::SceneObject;
using engine::Vec3;

constexpr float kStep = engine::Time::kDefaultPhysicsStep;
constexpr int kRoadSlabs = 40;        // 5 m each: a 200 m road
constexpr int kRoadObstacles = 160;   // rails and blocks along it
constexpr int kRestingPieces = 150;   // asleep on the road
constexpr int kTumblingPieces = 150;  // in the air and bouncing
constexpr float kRoadSpeed = 10.0f;   // m/s, toward -z
constexpr float kRoadLoop = 50.0f;    // the road jumps back after this far
constexpr int kRelaunchEvery = 100;   // steps

struct BusyLevel {
  BusyLevel() {
    // Every layer meets every other: the dearest case.
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    road = &engine.CreateObject("Road");
    for (int i = 0; i < kRoadSlabs; ++i) {
      SceneObject& slab = engine.CreateObject("Slab", road);
      slab.SetLocalPosition({0.0f, -0.5f, 5.0f * static_cast<float>(i) + 2.5f});
      slab.AddComponent<BoxCollider>(Vec3{8.0f, 1.0f, 5.0f});
    }
    for (int i = 0; i < kRoadObstacles; ++i) {
      SceneObject& block = engine.CreateObject("Obstacle", road);
      const float side = i % 2 == 0 ? -4.5f : 4.5f;
      block.SetLocalPosition({side, 0.5f, 2.5f * static_cast<float>(i / 2)});
      block.AddComponent<BoxCollider>();
    }
    for (int i = 0; i < kRestingPieces; ++i) {
      SceneObject& piece = Piece();
      piece.SetPosition({random.Range(-3.0f, 3.0f), 0.1f, random.Range(60.0f, 80.0f)});
      piece.GetComponent<RigidBody>()->Sleep();
    }
    for (int i = 0; i < kTumblingPieces; ++i) tumbling.push_back(&Piece());
    Relaunch();

    SceneObject& ray = engine.CreateObject("Ray");
    ray.AddComponent<RigidBody>().SetIsKinematic(true);
    auto& beam = ray.AddComponent<BoxCollider>(Vec3{2.0f, 2.0f, 10.0f});
    beam.SetIsTrigger(true);
    this->ray = &ray;
  }

  SceneObject& Piece() {
    SceneObject& piece = engine.CreateObject("Piece");
    piece.AddComponent<BoxCollider>(Vec3(0.2f));
    piece.AddComponent<RigidBody>();
    return piece;
  }

  // The tumbling pieces fly again from just above the road.
  void Relaunch() {
    for (SceneObject* piece : tumbling) {
      piece->SetPosition(
          {random.Range(-3.0f, 3.0f), random.Range(0.5f, 3.0f), random.Range(80.0f, 100.0f)});
      piece->GetComponent<RigidBody>()->SetVelocity(
          {random.Range(-3.0f, 3.0f), random.Range(0.0f, 4.0f), random.Range(-3.0f, 3.0f)});
    }
  }

  void Step() {
    ++steps;
    const float time = kStep * static_cast<float>(steps);
    road->SetPosition({0.0f, 0.0f, -std::fmod(kRoadSpeed * time, kRoadLoop)});
    ray->SetPosition({4.0f * std::sin(2.0f * time), 1.0f, 80.0f});
    engine.RunFrame(kStep);
  }

  Engine engine;
  engine::Random random{7};
  SceneObject* road = nullptr;
  SceneObject* ray = nullptr;
  std::vector<SceneObject*> tumbling;
  int steps = 0;
};

void BM_PhysicsStepOfBusyLevel(benchmark::State& state) {
  BusyLevel level;
  for (int i = 0; i < kRelaunchEvery; ++i) level.Step();  // contacts and sleep settle in

  int sleeping = 0;
  for (auto _ : state) {
    level.Step();
    if (level.steps % kRelaunchEvery == 0) {
      state.PauseTiming();
      level.Relaunch();
      state.ResumeTiming();
    }
  }
  std::vector<RigidBody*> bodies;
  level.engine.FindComponents(bodies);
  for (const RigidBody* body : bodies) sleeping += body->IsSleeping() ? 1 : 0;
  state.counters["asleep_at_end"] = sleeping;
}
BENCHMARK(BM_PhysicsStepOfBusyLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
