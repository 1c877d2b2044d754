#pragma once
// The physics world: runs the rigid body simulation of one engine and reports contacts.
//
// Every physics step, after the components' OnPhysicsStep, it
//   1. takes up the colliders, bodies and joints enabled since the last step (and lets go of
//      those disabled), and applies what their setters changed;
//   2. follows every collider that transforms move: static colliders, kinematic bodies and
//      triggers (also when only an ancestor moved), and dynamic bodies whose pose was set;
//   3. advances the simulation by exactly one step and writes the dynamic bodies' poses back;
//   4. reports the contacts that began during the step (see Collider.h).
// Hooks may enable, disable, deactivate or destroy anything: every report first checks that
// both colliders still exist and are active and enabled.
//
// World space is the engine's: +y up, gravity 9.81 m/s² along -y.

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsLayers.h"

namespace engine {

class Collider;
class HingeJoint;
class RigidBody;

class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr Vec3 kGravity{0.0f, -9.81f, 0.0f};

  // The engine's physics world, added to the engine on first use with the layers of the layer
  // file in the engine's data folder.
  static PhysicsWorld& Of(Engine& engine);

  explicit PhysicsWorld(PhysicsLayers layers = PhysicsLayers());
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  const PhysicsLayers& Layers() const;

  void OnSimulate(Engine& engine, float step) override;

 private:
  friend class Collider;
  friend class HingeJoint;
  friend class RigidBody;

  // A component joins the engine's world when it is enabled and leaves it when disabled.
  template <class T>
  static void Join(T& member, PhysicsWorld*& world) {
    world = &Of(member.GetEngine());
    world->Add(member);
  }
  template <class T>
  static void Leave(T& member, PhysicsWorld*& world) {
    if (world != nullptr) world->Remove(member);
    world = nullptr;
  }

  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(RigidBody& body);
  void Remove(RigidBody& body);
  void Add(HingeJoint& joint);
  void Remove(HingeJoint& joint);

  struct State;
  std::unique_ptr<State> _state;
};

}  // namespace engine
