/*
 * Launch hands the aim point to _flight, whose routine Flying moves the rocket a step a frame and
 * ends in Explode. Explode shows a pooled blast if it gets one and deactivates the rocket in
 * either case.
 */
#include "boss/Rocket.h"

#include "core/EffectsPool.h"
#include "core/GameSounds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace {

constexpr float kExplodeDistance = 0.1f;

}  // namespace

void Rocket::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_flightSpeed", _flightSpeed, engine::Range{0.01, 1000});
  fields.Field("_explosionEffects", _explosionEffects);
}

void Rocket::Launch(engine::Vec3 aimPoint) {
  engine::AudioSystem::Of(GetEngine()).Play(sounds::kRocket, 0.7f);
  _flight.Start(aimPoint);
}

engine::Routine Rocket::Flying(engine::Vec3 destination) {
  engine::SceneObject& self = Object();
  // A rocket launched on its destination keeps the heading it has.
  if (const engine::Vec3 way = destination - self.Position(); glm::length(way) > 0.0f) {
    self.SetRotation(engine::LookRotation(way));
  }
  // Tested before the first wait, so a rocket already within 0.1 units explodes without a frame
  // passing. At speed 3, a frame of 0.02 seconds moves it 0.06 units.
  while (glm::distance(self.Position(), destination) > kExplodeDistance) {
    co_await engine::WaitFrame{};
    self.SetPosition(
        engine::MoveTowards(self.Position(), destination, _flightSpeed * GetTime().DeltaTime()));
  }
  Explode(destination);
}

// The blast stands at the destination, not at the rocket, and faces back along the flight.
void Rocket::Explode(engine::Vec3 destination) {
  engine::SceneObject& self = Object();
  if (EffectsPool* pool = _explosionEffects.Get()) {
    if (engine::ParticleEffect* explosion = pool->GetObject()) {
      engine::SceneObject& blast = explosion->Object();
      blast.SetActive(true);
      blast.SetPose(destination, engine::LookRotation(-self.Forward()));
    }
  }
  // Comes last: an inactive rocket counts as free in RocketsPool, and the blast above still takes
  // its facing from this one.
  self.SetActive(false);
}
