#pragma once
// Colliders: the shapes by which objects touch.
//
// A collider on an object that has a RigidBody, or on a descendant of such an object, moves with
// that body (the nearest one up the hierarchy). A collider without a body is static: it moves only
// when its transform does, and the physics world follows it every step, also when only an
// ancestor moved. Moved into a sleeping body, it wakes the body; but having no speed, it carries
// nothing along (bodies lying on a moving road stay where they are; a kinematic body carries).
//
// A trigger has no physical response. It reports OnTriggerEnter to both sides when it begins to
// overlap another collider, provided one of the two has a rigid body (kinematic or dynamic).
// Solid colliders report OnCollision to both sides when they begin to touch, provided one of the
// two has a dynamic body. The hook goes to the components of the collider's object and, when the
// collider sits on a child of its body's object, to those of the body's object too. It names the
// other side: for a trigger, the other collider's object; for a collision, the other body's
// object, or the other collider's object when it has no body. A pair is reported once when the
// contact begins and again only after the contact has ended and begun anew.
//
// The physics world takes colliders up when they are enabled and lets them go when they are
// disabled; a disabled collider takes part in nothing. Changes made through the setters take
// effect at the next physics step. A collider whose object is moved out from under its body
// leaves the body at the next step; a static one moved under a body joins it when the collider is
// enabled again.

#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
struct ColliderProxy;

// A collider's shape at its object's world scale, in its object's orientation: a box's half
// extents, a sphere's radius in x, a capsule's radius in x and half its straight part in y.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind;
  Vec3 dims;

  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Component {
 public:
  bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool isTrigger);
  const std::string& Layer() const { return _layer; }
  void SetLayer(std::string layer);
  const Vec3& Center() const { return _center; }
  void SetCenter(const Vec3& center);

  // The body the collider moved with at the last step, or nullptr.
  RigidBody* AttachedBody() const;

  // The shape at the given world scale; never smaller than kMinSize in any direction.
  virtual ColliderShape ScaledShape(const Vec3& scale) const = 0;
  // What is wrong with the shape's fields, or nullptr when they are sound.
  virtual const char* ShapeProblem() const = 0;

  static constexpr float kMinSize = 1e-4f;

  void DescribeFields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // For the shapes' setters: the size is read again at the next step.
  void ShapeChanged() { _shapeChanged = true; }

 private:
  friend class PhysicsWorld;

  bool _isTrigger = false;
  std::string _layer = "Default";
  Vec3 _center{0.0f};

  PhysicsWorld* _world = nullptr;
  ColliderProxy* _proxy = nullptr;
  bool _roleChanged = false;   // trigger flag or layer: the world rebuilds the collider
  bool _shapeChanged = false;  // size or centre: the world resizes and moves it in place
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const Vec3& size) : _size(size) {}

  const Vec3& Size() const { return _size; }
  void SetSize(const Vec3& size);

  ColliderShape ScaledShape(const Vec3& scale) const override;
  const char* ShapeProblem() const override;
  void DescribeFields(FieldVisitor& fields) override;

 private:
  Vec3 _size{1.0f};
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius) : _radius(radius) {}

  float Radius() const { return _radius; }
  void SetRadius(float radius);

  ColliderShape ScaledShape(const Vec3& scale) const override;
  const char* ShapeProblem() const override;
  void DescribeFields(FieldVisitor& fields) override;

 private:
  float _radius = 0.5f;
};

// Upright along the object's y axis; the height includes both rounded ends.
class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height) : _radius(radius), _height(height) {}

  float Radius() const { return _radius; }
  float Height() const { return _height; }
  void SetRadius(float radius);
  void SetHeight(float height);

  ColliderShape ScaledShape(const Vec3& scale) const override;
  const char* ShapeProblem() const override;
  void DescribeFields(FieldVisitor& fields) override;

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
};

}  // namespace engine
