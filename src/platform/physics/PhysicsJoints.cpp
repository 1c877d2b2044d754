// The physics world's hinges: Bullet hinge constraints between two bodies (or a body and the
// world), with the spring driven here.

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace engine {

namespace {

// A hinge's spring may rest this far from its target.
const float kSpringRest = glm::radians(0.5f);

// The joint's body's turn about the hinge's axis, relative to the connected body; Bullet counts
// it the other way round.
btScalar HingeAngle(btHingeConstraint& hinge) {
  return -hinge.getHingeAngle();
}

// A frame whose z axis (Bullet's hinge axis) is the joint's axis, at its anchor, in world space.
btTransform HingeFrame(const HingeJoint& joint) {
  const SceneObject& object = joint.Object();
  Vec3 axis = object.TransformDirection(joint.Axis());
  if (!(glm::dot(axis, axis) > 1e-12f)) {
    Log::Error(Where(joint) + ": _axis must not be zero; the hinge turns about x");
    axis = object.Right();
  }
  const btVector3 z = ToBt(glm::normalize(axis));
  btVector3 x;
  btVector3 y;
  btPlaneSpace1(z, x, y);
  const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  return btTransform(basis, ToBt(object.TransformPoint(joint.Anchor())));
}

}  // namespace

void PhysicsWorld::State::BuildJoints() {
  for (auto& joint : joints) {
    if (!joint->constraint) BuildConstraint(*joint);
  }
}

// Waits (quietly, unless its own body is missing) until both bodies are in the world.
void PhysicsWorld::State::BuildConstraint(JointProxy& joint) {
  HingeJoint& component = *joint.joint;
  joint.self = nullptr;
  joint.connected = nullptr;
  for (const auto& other : component.Object().Components()) {
    const auto* body = dynamic_cast<const RigidBody*>(other.get());
    if (body != nullptr && body->_proxy != nullptr) joint.self = body->_proxy;
  }
  if (joint.self == nullptr) {
    if (!joint.reportedNoBody) {
      Log::Error(Where(component) + ": needs an enabled RigidBody on the same object");
      joint.reportedNoBody = true;
    }
    return;
  }
  if (RigidBody* connected = component.ConnectedBody()) {
    joint.connected = connected->_proxy;
    if (joint.connected == nullptr) return;  // the connected body is disabled
  }
  btRigidBody& self = *joint.self->rigid;
  btRigidBody& other =
      joint.connected != nullptr ? *joint.connected->rigid : btTypedConstraint::getFixedBody();
  const btTransform frame = HingeFrame(component);
  // The joint's own body is Bullet's second body, so that the hinge angle is its turn.
  joint.constraint =
      std::make_unique<btHingeConstraint>(other, self, other.getWorldTransform().inverse() * frame,
                                          self.getWorldTransform().inverse() * frame);
  world.addConstraint(joint.constraint.get(), true);  // joined bodies do not collide
}

void PhysicsWorld::State::RemoveConstraint(JointProxy& joint) {
  if (joint.constraint) world.removeConstraint(joint.constraint.get());
  joint.constraint.reset();
  joint.self = nullptr;
  joint.connected = nullptr;
}

// The spring is a torque applied before the step rather than a soft row of the solver, which
// loses most of its strength when the anchor is away from the body's centre of mass.
void PhysicsWorld::State::DriveSprings(float step) {
  for (auto& joint : joints) {
    if (!joint->constraint || !joint->joint->UseSpring() || !joint->self->dynamic) continue;
    btHingeConstraint& hinge = *joint->constraint;
    btRigidBody& self = hinge.getRigidBodyB();
    btRigidBody& other = hinge.getRigidBodyA();
    const btTransform& pose = self.getWorldTransform();
    const btVector3 axis = pose.getBasis() * hinge.getBFrame().getBasis().getColumn(2);
    const btScalar ownTurning = axis.dot(self.getInvInertiaTensorWorld() * axis);
    if (ownTurning <= 0.0f) continue;  // its rotation is frozen
    // Turning inertia about the hinge line: the body's own, and its mass at its distance.
    const btVector3 arm = self.getCenterOfMassPosition() - pose * hinge.getBFrame().getOrigin();
    const btScalar inertia =
        1.0f / ownTurning + (arm - axis * arm.dot(axis)).length2() / self.getInvMass();

    const JointSpring spring = joint->joint->Spring();
    const btScalar error =
        btNormalizeAngle(glm::radians(spring.targetPosition) - HingeAngle(hinge));
    const btScalar turning = (self.getAngularVelocity() - other.getAngularVelocity()).dot(axis);
    // Stronger than this, a spring applied once a step would swing past its target and blow up.
    const btScalar strength = std::min(spring.strength, 0.0625f * inertia / (step * step));
    const btScalar damper = std::min(spring.damper, inertia / step);
    const btVector3 torque = axis * (strength * error - damper * turning);
    self.applyTorque(torque);
    // Bullet would put a slow spring to sleep before it reaches its target.
    if (std::abs(error) > kSpringRest) self.activate();
    if (joint->connected == nullptr) continue;  // the world takes the other half
    other.applyTorque(-torque);
    if (std::abs(error) > kSpringRest) other.activate();
  }
}

void PhysicsWorld::State::ReadAngles() {
  for (auto& joint : joints) {
    if (joint->constraint) joint->joint->_angle = glm::degrees(HingeAngle(*joint->constraint));
  }
}

}  // namespace engine
