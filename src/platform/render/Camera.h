#pragma once
// A perspective camera looking along its object's +z with the object's up. The first enabled
// camera on an active object is the one the scene is drawn from.
//
//   {"type": "Camera", "_fieldOfView": 60, "_near": 0.3, "_far": 400}

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace engine {

class Camera : public Component {
 public:
  void DescribeFields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

  // World to view space, left-handed like the world: +x right, +y up, +z into the screen.
  Mat4 ViewMatrix() const;
  // View to clip space for a screen of the given width / height; depth -1 at near, 1 at far.
  Mat4 ProjectionMatrix(float aspect) const;
  // Where a world point shows on a screen of the given size: x, y in pixels from the bottom
  // left, z its depth along the view (negative behind the camera).
  Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;

 private:
  float _fieldOfView = 60.0f;  // vertical, degrees
  float _near = 0.3f;
  float _far = 400.0f;
};

}  // namespace engine
