#pragma once
// What the physics world holds: the Bullet world and the proxies of the colliders, bodies and
// joints that take part in it. For the physics sources only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Contacts.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsProxies.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

// "BoxCollider on "Road/Segment 1"", for messages.
std::string Where(const Component& component);

// Keeps only the pairs that can give a report or a response: a trigger with a body on either
// side, or two solids of which one is dynamic. Never a body with its own colliders.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PhysicsWorld::State {
  explicit State(PhysicsLayers layerList);
  ~State();

  // Membership and building (PhysicsWorld.cpp).
  static BodyProxy* FindBody(const SceneObject& object);
  void DropDeparted();
  std::unique_ptr<ColliderProxy> TakeProxy(Collider& collider);
  std::unique_ptr<BodyProxy> TakeProxy(RigidBody& body);
  template <class Proxy, class Departed>
  static void KeepSpares(std::vector<std::unique_ptr<Proxy>>& live,
                         std::vector<std::unique_ptr<Proxy>>& spares, Departed departed);
  void AttachColliders();
  void Detach(ColliderProxy& proxy);
  void Attach(ColliderProxy& proxy);
  void BuildBodies();
  void RebuildShape(BodyProxy& body);
  void ApplyProperties(BodyProxy& body);
  void EnterWorld(BodyProxy& body);
  void LeaveWorld(BodyProxy& body);
  void WakeTouching(const btCollisionObject& object);
  void WakeJoined(const btRigidBody& mover);
  void FollowTransforms();
  void FollowSolids(BodyProxy& body);
  void ApplyRequests();
  void WriteBack();

  // Joints (PhysicsJoints.cpp).
  void BuildJoints();
  void BuildConstraint(JointProxy& joint);
  void RemoveConstraint(JointProxy& joint);
  void DriveSprings(float step);
  void ReadAngles();

  PhysicsLayers layers;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  PairFilter pairFilter;
  btEmptyShape emptyShape;

  std::vector<std::unique_ptr<ColliderProxy>> colliders;
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  std::vector<std::unique_ptr<JointProxy>> joints;
  // Proxies of departed components, for the next ones to join.
  std::vector<std::unique_ptr<ColliderProxy>> spareColliders;
  std::vector<std::unique_ptr<BodyProxy>> spareBodies;
  std::vector<Collider*> below;  // a new body's colliders, reused
  bool departures = false;       // some component left since the last step
  std::uint32_t nextSerial = 1;
  Contacts contacts;
};

}  // namespace engine
