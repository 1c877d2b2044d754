#include "platform/physics/PhysicsShapes.h"

#include <algorithm>

#include "platform/physics/Contacts.h"
#include "platform/scene/SceneObject.h"

namespace engine {

namespace {

// A capsule whose size can change in place.
class CapsuleShape : public btCapsuleShape {
 public:
  CapsuleShape() : btCapsuleShape(1.0f, 1.0f) {}
  void Resize(float radius, float halfStraight) {
    m_implicitShapeDimensions = btVector3(radius, halfStraight, radius);
    m_collisionMargin = radius;  // a capsule is all margin around its straight part
  }
};

// Bullet skips the children of a compound shape whose bounds do not overlap the other shape's,
// so a child resting exactly on something would lose its contact and find it again every
// other step. Bounds a little larger than the shape keep resting contacts.
template <class Shape>
class Padded final : public Shape {
 public:
  using Shape::Shape;
  void getAabb(const btTransform& pose, btVector3& min, btVector3& max) const override {
    Shape::getAabb(pose, min, max);
    const btVector3 pad(kBoundsPad, kBoundsPad, kBoundsPad);
    min -= pad;
    max += pad;
  }

 private:
  static constexpr btScalar kBoundsPad = 2.0f * Contacts::kTouchDistance;
};

}  // namespace

std::unique_ptr<btConvexInternalShape> MakeShape(const ColliderShape& dims) {
  std::unique_ptr<btConvexInternalShape> shape;
  switch (dims.kind) {
    case ColliderShape::Kind::Box:
      shape = std::make_unique<Padded<btBoxShape>>(ToBt(dims.dims));
      break;
    case ColliderShape::Kind::Sphere:
      shape = std::make_unique<Padded<btSphereShape>>(dims.dims.x);
      break;
    case ColliderShape::Kind::Capsule:
      shape = std::make_unique<Padded<CapsuleShape>>();
      break;
  }
  Resize(*shape, dims);
  return shape;
}

void Resize(btConvexInternalShape& shape, const ColliderShape& dims) {
  switch (dims.kind) {
    case ColliderShape::Kind::Box: {
      // Bullet rounds a box's edges by its margin; small boxes get a smaller one.
      const btVector3 half = ToBt(dims.dims);
      const btScalar margin = std::min(btScalar(CONVEX_DISTANCE_MARGIN), 0.1f * half.minAxis());
      shape.setMargin(margin);
      shape.setImplicitShapeDimensions(half - btVector3(margin, margin, margin));
      break;
    }
    case ColliderShape::Kind::Sphere:
      static_cast<btSphereShape&>(shape).setUnscaledRadius(dims.dims.x);
      break;
    case ColliderShape::Kind::Capsule:
      static_cast<CapsuleShape&>(shape).Resize(dims.dims.x, dims.dims.y);
      break;
  }
}

std::optional<BodyPose> PoseInBody(const Collider& collider, const SceneObject& bodyObject) {
  BodyPose pose{collider.Center(), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(1.0f)};
  const SceneObject* object = &collider.Object();
  for (; object != nullptr && object != &bodyObject; object = object->Parent()) {
    pose.offset =
        object->LocalPosition() + object->LocalRotation() * (object->LocalScale() * pose.offset);
    pose.turn = object->LocalRotation() * pose.turn;
    pose.scale *= object->LocalScale();
  }
  if (object == nullptr) return std::nullopt;
  const Vec3 bodyScale = bodyObject.LossyScale();
  pose.offset *= bodyScale;
  pose.turn = glm::normalize(pose.turn);
  pose.scale *= bodyScale;
  return pose;
}

}  // namespace engine
