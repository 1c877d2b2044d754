#pragma once
// A hinge: holds its object's rigid body to a connected body (or to the world, without one) so
// that it only turns about one axis through one point.
//
// The axis and the anchor are in the object's own space; the joint is made at the first step at
// which both bodies are enabled, from their poses at that moment, and the hinge angle counts
// from there. A spring turns the body toward a target angle with a torque of `strength` per
// radian of difference, slowed by `damper` per radian per second of turning speed; a spring too
// stiff for the length of a step is softened so that it cannot overshoot and blow up. Joined
// bodies do not collide with each other.

#include "platform/math/Math.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/EngineObject.h"

namespace engine {

struct JointProxy;

struct JointSpring {
  float strength = 0;
  float damper = 0;
  float targetPosition = 0;  // degrees

  friend bool operator==(const JointSpring&, const JointSpring&) = default;
};

class HingeJoint final : public Component {
 public:
  HingeJoint() = default;
  HingeJoint(const Vec3& axis, const Vec3& anchor, RigidBody* connectedBody = nullptr)
      : _connectedBody(connectedBody), _axis(axis), _anchor(anchor) {}

  RigidBody* ConnectedBody() const { return _connectedBody.Get(); }
  const Vec3& Axis() const { return _axis; }
  const Vec3& Anchor() const { return _anchor; }

  JointSpring Spring() const { return {_springStrength, _springDamper, _targetPosition}; }
  void SetSpring(const JointSpring& spring);
  bool UseSpring() const { return _useSpring; }
  void SetUseSpring(bool useSpring);

  // Degrees about the axis that the body has turned (relative to the connected body) since the
  // joint was made, as of the last step.
  float Angle() const { return _angle; }

  void DescribeFields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  Ref<RigidBody> _connectedBody;
  Vec3 _axis{1.0f, 0.0f, 0.0f};
  Vec3 _anchor{0.0f};
  bool _useSpring = false;
  float _springStrength = 0;
  float _springDamper = 0;
  float _targetPosition = 0;

  float _angle = 0;
  PhysicsWorld* _world = nullptr;
  JointProxy* _proxy = nullptr;
};

}  // namespace engine
