/*
 * Moves one piece between two states: at home under its own parent, and in flight under the ray's
 * container. OnCreate records the home pose. A touch by the ray makes the piece hand itself over;
 * the ray answers with InitiatePulling, calls Pull step by step and ends with Refresh. Whether the
 * piece is solid is a separate switch, PhysicsActivity.
 */
#include "absorb/AbsorbablePart.h"

#include <algorithm>

#include "absorb/AbsorbRay.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

void AbsorbablePart::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_decreaseWhileAbsorb", _decreaseWhileAbsorb);
  fields.Field("_useDecreaseThreshold", _useDecreaseThreshold);
  fields.Field("_upgradePrice", _upgradePrice, engine::Range{0, 1000000});
}

void AbsorbablePart::OnCreate() {
  engine::SceneObject& self = Object();
  _collider = self.GetComponent<engine::Collider>();
  _rigidbody = self.GetComponent<engine::RigidBody>();
  _defaultParent = self.Parent();
  _defaultScale = self.LocalScale();
  _defaultPosition = self.LocalPosition();
  _defaultRotation = self.LocalRotation();
}

void AbsorbablePart::InitiatePulling(engine::SceneObject& parent, float pullSpeed,
                                     const engine::Vec3& pullPoint) {
  _isPulling = true;
  _pullSpeed = pullSpeed;
  engine::SceneObject& self = Object();
  self.SetParent(&parent);
  // Read after SetParent, because scale and position are now relative to the container, the space
  // that Pull works in.
  _startPullScale = self.LocalScale();
  _startDistanceToAbsorb = glm::distance(self.LocalPosition(), pullPoint);
}

void AbsorbablePart::Pull(const engine::Vec3& targetPoint, float distance,
                          float decreaseThreshold) {
  engine::SceneObject& self = Object();
  const engine::Vec3 position = self.LocalPosition();
  const engine::Vec3 toTarget = targetPoint - position;
  const float gap = glm::length(toTarget);
  const float step = _pullSpeed * GetTime().DeltaTime();
  // The first case also covers a gap of zero, which would otherwise be divided by.
  self.SetLocalPosition(gap <= step ? targetPoint : position + toTarget * (step / gap));
  if (!_decreaseWhileAbsorb) return;

  // A pull that began on the pull point has no way to go: it counts as covered.
  const float remaining = _startDistanceToAbsorb > 0.0f
                              ? std::clamp(distance / _startDistanceToAbsorb, 0.0f, 1.0f)
                              : 0.0f;
  // The factor falls from 1 to the threshold while that same share of the way is covered, then
  // stays there. With 0.2 and remaining 0.9, half of the share is covered: 1 - 0.8 * 0.5 = 0.6, so
  // the scale is 0.6 * 0.9 = 0.54 of the start; at remaining 0.8 it is 0.2 * 0.8 = 0.16.
  float steepening = 1.0f;
  if (_useDecreaseThreshold && decreaseThreshold > 0.0f) {
    steepening =
        1.0f + (decreaseThreshold - 1.0f) *
                   (std::clamp(1.0f - remaining, 0.0f, decreaseThreshold) / decreaseThreshold);
  }
  self.SetLocalScale(steepening * remaining * _startPullScale);
}

void AbsorbablePart::PhysicsActivity(bool value) {
  if (_collider) _collider->SetIsTrigger(!value);
  if (!_rigidbody) return;
  _rigidbody->SetUseGravity(value);
  if (!value) {
    // Switching gravity off does not take away the speed already gathered; uncleared, the piece
    // would drift on.
    _rigidbody->SetVelocity(engine::Vec3(0.0f));
    _rigidbody->SetAngularVelocity(engine::Vec3(0.0f));
  }
}

void AbsorbablePart::Refresh() {
  engine::SceneObject& self = Object();
  self.SetParent(_defaultParent.Get(), false);
  self.SetLocalScale(_defaultScale);
  self.SetLocalPose(_defaultPosition, _defaultRotation);
  // The cleared flag makes the ray drop the piece on its next pass if it is still listed, and lets
  // a new trigger entry take it.
  _isPulling = false;
}

bool AbsorbablePart::IsRay(const engine::SceneObject& other) {
  const AbsorbRay* ray = AbsorbRay::Instance.Get();
  return ray != nullptr && &ray->Object() == &other;
}

void AbsorbablePart::OnTriggerEnter(engine::SceneObject& other) {
  if (!_isPulling && IsRay(other)) AbsorbRay::Instance->AddAbsorbingPart(*this);
}

// A solid (collapsed) part becomes a weightless trigger, so that the ray pulls it like the rest.
void AbsorbablePart::OnCollision(engine::SceneObject& other) {
  if (!IsRay(other)) return;
  AbsorbRay::Instance->AddAbsorbingPart(*this);
  PhysicsActivity(false);
}
