#pragma once
// A perspective camera looking along its object's +z with the object's up. The first enabled
// camera on an active object is the one the scene is drawn from.
//
//   {"type": "Camera", "_fieldOfView": 60, "_near": 0.3, "_far": 400}

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace engine {

// World to view space for an eye at `position` turned by `rotation`, left-handed like the world:
// +x right, +y up, +z into the screen.
Mat4 ViewMatrix(Vec3 position, Quat rotation);
// View to clip space for a vertical field of view in degrees and a screen of the given
// width / height; depth -1 at near, 1 at far. Bad values give a usable projection rather than
// NaNs on the screen.
Mat4 PerspectiveMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane);

class Camera : public Component {
 public:
  void DescribeFields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

  // From the object's pose without its scale, so a scaled parent does not squash the view.
  Mat4 ViewMatrix() const;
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
