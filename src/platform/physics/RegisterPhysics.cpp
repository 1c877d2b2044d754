/*
 * Fills the global component registry with the colliders, rigid body and hinge joint; scene files
 * refer to these strings, so renaming a class must not change its string.
 */
#include "platform/physics/RegisterPhysics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsComponents() {
  ComponentRegistry& registry = ComponentRegistry::Global();
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<RigidBody>("RigidBody");
  registry.Register<HingeJoint>("HingeJoint");
}

}  // namespace engine
