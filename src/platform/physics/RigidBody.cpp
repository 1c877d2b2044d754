/*
 * Holds a body's settings and requests between physics steps. Setters only store a value and raise
 * a flag, which PhysicsWorld reads and clears in its next step. After simulating, WriteBack
 * overwrites the velocities and sleep state with Bullet's results.
 */
#include "platform/physics/RigidBody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Fields.h"

namespace engine {

// Any value is stored; ApplyProperties logs a mass that is not finite and positive and uses 1
// instead.
void RigidBody::SetMass(float mass) {
  _mass = mass;
  _propertiesChanged = true;
}

void RigidBody::SetIsKinematic(bool isKinematic) {
  _isKinematic = isKinematic;
  _propertiesChanged = true;
}

void RigidBody::SetUseGravity(bool useGravity) {
  _useGravity = useGravity;
  _propertiesChanged = true;
}

void RigidBody::SetFrozenPosition(AxisLocks axes) {
  _freezePosition = axes;
  _propertiesChanged = true;
}

void RigidBody::SetFrozenRotation(AxisLocks axes) {
  _freezeRotation = axes;
  _propertiesChanged = true;
}

void RigidBody::SetVelocity(const Vec3& velocity) {
  _velocity = velocity;
  _velocityChanged = true;
}

void RigidBody::SetAngularVelocity(const Vec3& degreesPerSecond) {
  _angularVelocity = degreesPerSecond;
  _velocityChanged = true;
}

// Sleep wins over a SetVelocity made before the same step, even a later one, because ApplyRequests
// sets velocities first and then zeroes them for sleep.
void RigidBody::Sleep() {
  if (_isKinematic) return;
  _sleepRequest = SleepRequest::Sleep;
  _sleeping = true;
  _velocity = Vec3(0.0f);
  _angularVelocity = Vec3(0.0f);
}

// Replaces a pending Sleep, but the velocities that Sleep zeroed stay zero.
void RigidBody::WakeUp() {
  _sleepRequest = SleepRequest::Wake;
  _sleeping = false;
}

void RigidBody::DescribeFields(FieldVisitor& fields) {
  fields.Field("_mass", _mass);
  fields.Field("_isKinematic", _isKinematic);
  fields.Field("_useGravity", _useGravity);
  fields.Field("_freezePositionX", _freezePosition.x);
  fields.Field("_freezePositionY", _freezePosition.y);
  fields.Field("_freezePositionZ", _freezePosition.z);
  fields.Field("_freezeRotationX", _freezeRotation.x);
  fields.Field("_freezeRotationY", _freezeRotation.y);
  fields.Field("_freezeRotationZ", _freezeRotation.z);
}

void RigidBody::OnEnable() {
  PhysicsWorld::Join(*this, _world);
}

void RigidBody::OnDisable() {
  PhysicsWorld::Leave(*this, _world);
}

}  // namespace engine
