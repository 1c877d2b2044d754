#pragma once
// A piece that the ray can swallow. It remembers where it belongs, hands itself to the ray when
// the ray's collider touches it, is pulled toward the ray's pull point step by step while it
// shrinks, and is put back into its place when it is swallowed or let go.
//
// At rest in its place it is a weightless trigger; a collapsing group makes it solid and lets
// it fall (PhysicsActivity).

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

class AbsorbablePart final : public engine::Component {
 public:
  bool IsPulling() const { return _isPulling; }
  float UpgradePrice() const { return _upgradePrice; }
  float PullSpeed() const { return _pullSpeed; }
  // Where the part belongs under its own parent.
  const engine::Vec3& DefaultPosition() const { return _defaultPosition; }

  // The ray takes the part: it moves under `parent` (the ray's container) keeping its world
  // pose, and remembers its size and its distance to `pullPoint` (in the container's space).
  void InitiatePulling(engine::SceneObject& parent, float pullSpeed, const engine::Vec3& pullPoint);
  // One physics step of the pull: closer to `targetPoint` without overshooting it, and smaller
  // by the share of the way still to go (`distance` is measured by the ray before the move).
  void Pull(const engine::Vec3& targetPoint, float distance, float decreaseThreshold);
  // Active: solid and falling. Inactive: a weightless trigger at rest.
  void PhysicsActivity(bool value);
  // Back to its place and pose under its own parent; active flag and physical mode unchanged.
  void Refresh();

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  void OnTriggerEnter(engine::SceneObject& other) override;
  void OnCollision(engine::SceneObject& other) override;

 private:
  static bool IsRay(const engine::SceneObject& other);

  bool _decreaseWhileAbsorb = true;
  bool _useDecreaseThreshold = false;
  float _upgradePrice = 4;

  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::RigidBody> _rigidbody;
  float _pullSpeed = 0;
  float _startDistanceToAbsorb = 0;
  engine::Vec3 _startPullScale{0.0f};
  engine::Ref<engine::SceneObject> _defaultParent;
  engine::Vec3 _defaultScale{1.0f};
  engine::Vec3 _defaultPosition{0.0f};
  engine::Quat _defaultRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool _isPulling = false;
};
