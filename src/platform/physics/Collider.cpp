/*
 * Holds the settings of the box, sphere and capsule colliders and turns them into shapes at world
 * scale. Setters store the value and raise one of two flags, for the role or for the shape, which
 * the physics world picks up at its next step. ShapeProblem reports unsound fields, while
 * ScaledShape still gives a shape for them by dropping signs and applying a minimum size.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsProxies.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Fields.h"

namespace engine {

namespace {

bool Sound(float value) {
  // Zero passes, since ScaledShape raises it to kMinSize; NaN and infinity do not.
  return std::isfinite(value) && value >= 0.0f;
}
bool Sound(const Vec3& value) {
  return Sound(value.x) && Sound(value.y) && Sound(value.z);
}

// A size that is not a number reads as the smallest, so that it never reaches the simulation.
float Extent(float value) {
  return std::isfinite(value) ? std::abs(value) : Collider::kMinSize;
}
Vec3 Extent(const Vec3& value) {
  return {Extent(value.x), Extent(value.y), Extent(value.z)};
}
float AtLeastMin(float value) {
  return std::max(value, Collider::kMinSize);
}
float Largest(const Vec3& v) {
  return std::max({v.x, v.y, v.z});
}

}  // namespace

void Collider::SetIsTrigger(bool isTrigger) {
  // Setting the same value again must not raise the flag, as a role change makes the world rebuild
  // the collider.
  if (_isTrigger == isTrigger) return;
  _isTrigger = isTrigger;
  _roleChanged = true;
}

void Collider::SetLayer(std::string layer) {
  if (_layer == layer) return;
  _layer = std::move(layer);
  _roleChanged = true;
}

void Collider::SetCenter(const Vec3& center) {
  _center = center;
  ShapeChanged();
}

RigidBody* Collider::AttachedBody() const {
  // Either link may be missing: there may be no proxy, or the proxy of a static collider has no
  // body.
  return _proxy != nullptr && _proxy->body != nullptr ? _proxy->body->body : nullptr;
}

void Collider::DescribeFields(FieldVisitor& fields) {
  fields.Field("_isTrigger", _isTrigger);
  fields.Field("_layer", _layer);
  fields.Field("_center", _center);
}

void Collider::OnEnable() {
  PhysicsWorld::Join(*this, _world);
}

void Collider::OnDisable() {
  PhysicsWorld::Leave(*this, _world);
}

void BoxCollider::SetSize(const Vec3& size) {
  _size = size;
  ShapeChanged();
}

ColliderShape BoxCollider::ScaledShape(const Vec3& scale) const {
  // Signs are dropped because a mirrored box is the same box: size 2 at scale -3 gives a half
  // extent of 3.
  const Vec3 half = Extent(_size) * Extent(scale) * 0.5f;
  return {ColliderShape::Kind::Box, {AtLeastMin(half.x), AtLeastMin(half.y), AtLeastMin(half.z)}};
}

const char* BoxCollider::ShapeProblem() const {
  return Sound(_size) ? nullptr : "_size must be finite and not negative";
}

void BoxCollider::DescribeFields(FieldVisitor& fields) {
  Collider::DescribeFields(fields);
  fields.Field("_size", _size);
}

void SphereCollider::SetRadius(float radius) {
  _radius = radius;
  ShapeChanged();
}

ColliderShape SphereCollider::ScaledShape(const Vec3& scale) const {
  return {ColliderShape::Kind::Sphere,
          {AtLeastMin(Extent(_radius) * Largest(Extent(scale))), 0, 0}};
}

const char* SphereCollider::ShapeProblem() const {
  return Sound(_radius) ? nullptr : "_radius must be finite and not negative";
}

void SphereCollider::DescribeFields(FieldVisitor& fields) {
  Collider::DescribeFields(fields);
  fields.Field("_radius", _radius);
}

void CapsuleCollider::SetRadius(float radius) {
  _radius = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  _height = height;
  ShapeChanged();
}

// The radius follows the wider of x and z; a height shorter than the two ends gives a sphere.
ColliderShape CapsuleCollider::ScaledShape(const Vec3& scale) const {
  const Vec3 s = Extent(scale);
  const float radius = AtLeastMin(Extent(_radius) * std::max(s.x, s.z));
  // Half the scaled height less one rounded end: radius 0.5 and height 2 at scale 1 leave 0.5. At
  // a y scale of 0.25 the result would be -0.25, so it is held at 0.
  const float halfStraight = std::max(0.0f, Extent(_height) * s.y * 0.5f - radius);
  return {ColliderShape::Kind::Capsule, {radius, halfStraight, 0}};
}

const char* CapsuleCollider::ShapeProblem() const {
  return Sound(_radius) && Sound(_height) ? nullptr
                                          : "_radius and _height must be finite and not negative";
}

void CapsuleCollider::DescribeFields(FieldVisitor& fields) {
  Collider::DescribeFields(fields);
  fields.Field("_radius", _radius);
  fields.Field("_height", _height);
}

}  // namespace engine
