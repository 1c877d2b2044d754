/*
 * Holds a hinge's settings and puts the component into or out of the physics world as it is
 * enabled and disabled. The setters touch no Bullet object, because the world reads the spring
 * afresh whenever it drives it.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Fields.h"

namespace engine {

void HingeJoint::SetSpring(const JointSpring& spring) {
  _springStrength = spring.strength;
  _springDamper = spring.damper;
  _targetPosition = spring.targetPosition;
}

void HingeJoint::SetUseSpring(bool useSpring) {
  _useSpring = useSpring;
}

// `_angle` is left out because the world overwrites it from the constraint.
void HingeJoint::DescribeFields(FieldVisitor& fields) {
  fields.Field("_connectedBody", _connectedBody);
  fields.Field("_axis", _axis);
  fields.Field("_anchor", _anchor);
  fields.Field("_useSpring", _useSpring);
  fields.Field("_springStrength", _springStrength);
  fields.Field("_springDamper", _springDamper);
  fields.Field("_targetPosition", _targetPosition);
}

void HingeJoint::OnEnable() {
  PhysicsWorld::Join(*this, _world);
}

void HingeJoint::OnDisable() {
  PhysicsWorld::Leave(*this, _world);
}

}  // namespace engine
