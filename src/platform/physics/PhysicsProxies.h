#pragma once
// The physics world's side of colliders, bodies and joints: the Bullet objects that stand for
// them. For the physics sources only; nothing outside physics/ sees Bullet.

// GCC (12, at -O3) reports a false "may be used uninitialized" inside Bullet's box shape once a
// class derives from it, although Bullet's headers are system headers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <btBulletDynamicsCommon.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/Collider.h"

namespace engine {

class HingeJoint;
class RigidBody;
struct BodyProxy;
struct ColliderProxy;

inline btVector3 ToBt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}
inline Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

// Where a collider sits in its body's frame (the body object's position and rotation, without
// its scale), and its world scale.
struct BodyPose {
  Vec3 offset;
  Quat turn;
  Vec3 scale;

  bool IsOrigin() const { return offset == Vec3(0.0f) && turn == Quat(1.0f, 0.0f, 0.0f, 0.0f); }
};

// What a Bullet collision object stands for; set as its user pointer.
struct Participant {
  BodyProxy* body = nullptr;          // the body it is, or moves with
  ColliderProxy* collider = nullptr;  // the collider it is; nullptr for a body
  bool trigger = false;
};

struct ColliderProxy {
  explicit ColliderProxy(Collider& owner) : collider(&owner) {}

  Collider* collider;       // nullptr once the collider has been disabled
  bool needsAttach = true;  // new, or its body or role changed: build it again
  // New for every build, so that contacts from before a rebuild never carry over.
  std::uint32_t serial = 0;
  int layer = 0;
  std::uint32_t meets = 0;  // the layers it meets, one bit each
  bool isTrigger = false;
  BodyProxy* body = nullptr;
  std::unique_ptr<btConvexInternalShape> shape;
  ColliderShape dims{};

  // Triggers and static colliders are collision objects of their own, which follow their
  // object's transform.
  std::unique_ptr<btCollisionObject> object;
  Participant participant;
  Mat4 followedWorld{0.0f};
  bool reportedPose = false;

  // Solid colliders of a body are its shape, or children of its compound shape.
  BodyPose pose{Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(1.0f)};
};

struct BodyProxy {
  explicit BodyProxy(RigidBody& owner) : body(&owner) {}

  RigidBody* body;  // nullptr once the body has been disabled
  std::unique_ptr<btRigidBody> rigid;
  // None when the body has no solid, or one at its origin that is its shape.
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderProxy*> solids;  // in the compound's order
  std::vector<ColliderProxy*> triggers;
  Participant participant;
  bool dynamic = true;     // as built
  bool shapeDirty = true;  // the solids changed: build the compound again
  bool inWorld = false;
  bool wasActive = false;  // awake when the step began
  Mat4 followedWorld{0.0f};
  bool reportedPose = false;
};

struct JointProxy {
  explicit JointProxy(HingeJoint& owner) : joint(&owner) {}

  HingeJoint* joint;  // nullptr once the joint has been disabled
  BodyProxy* self = nullptr;
  BodyProxy* connected = nullptr;  // nullptr: held to the world
  std::unique_ptr<btHingeConstraint> constraint;
  bool reportedNoBody = false;
};

}  // namespace engine
