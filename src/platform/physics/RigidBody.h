#pragma once
// A rigid body: puts its object under the physics simulation.
//
// A dynamic body is moved by the simulation, which writes its pose back to the object after
// every step; setting the object's pose moves the body there (a teleport). A kinematic body is
// moved only by its transform and pushes dynamic bodies out of its way. The body's colliders are
// those on its object and on descendants that have no nearer body; a body without colliders
// still falls and can be joined to others. Its centre of mass is its object's origin.
//
// Changes made through the setters take effect at the next physics step. Velocities are in world
// space: metres per second, and degrees per second about each axis.

#include <cstdint>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class PhysicsWorld;
struct BodyProxy;

// World axes along which (or about which) a body does not move.
struct AxisLocks {
  bool x = false;
  bool y = false;
  bool z = false;

  friend bool operator==(const AxisLocks&, const AxisLocks&) = default;
};

class RigidBody final : public Component {
 public:
  float Mass() const { return _mass; }
  void SetMass(float mass);
  bool IsKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool isKinematic);
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool useGravity);
  AxisLocks FrozenPosition() const { return _freezePosition; }
  void SetFrozenPosition(AxisLocks axes);
  AxisLocks FrozenRotation() const { return _freezeRotation; }
  void SetFrozenRotation(AxisLocks axes);

  // As of the last step, or as last set.
  Vec3 Velocity() const { return _velocity; }
  void SetVelocity(const Vec3& velocity);
  Vec3 AngularVelocity() const { return _angularVelocity; }
  void SetAngularVelocity(const Vec3& degreesPerSecond);

  // A sleeping body is not simulated until something touches it or it is woken. Kinematic
  // bodies never sleep.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const { return _sleeping; }

  void DescribeFields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  enum class SleepRequest : std::uint8_t { None, Sleep, Wake };

  float _mass = 1.0f;
  bool _isKinematic = false;
  bool _useGravity = true;
  AxisLocks _freezePosition;
  AxisLocks _freezeRotation;

  Vec3 _velocity{0.0f};
  Vec3 _angularVelocity{0.0f};
  bool _sleeping = false;

  PhysicsWorld* _world = nullptr;
  BodyProxy* _proxy = nullptr;
  bool _propertiesChanged = false;
  bool _velocityChanged = false;
  SleepRequest _sleepRequest = SleepRequest::None;
};

}  // namespace engine
