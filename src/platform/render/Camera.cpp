#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderLists.h"
#include "platform/scene/SceneObject.h"

namespace engine {

void Camera::DescribeFields(FieldVisitor& fields) {
  fields.Field("_fieldOfView", _fieldOfView);
  fields.Field("_near", _near);
  fields.Field("_far", _far);
}

void Camera::OnEnable() {
  RenderLists::Of(GetEngine()).Cameras().Add(*this);
}

void Camera::OnDisable() {
  RenderLists::Of(GetEngine()).Cameras().Remove(*this);
}

// The inverse of the object's pose without its scale, so a scaled parent does not squash the view.
Mat4 Camera::ViewMatrix() const {
  const SceneObject& object = Object();
  const Mat4 rotation = glm::mat4_cast(glm::conjugate(object.Rotation()));
  return glm::translate(rotation, -object.Position());
}

// Bad values from a scene file give a usable projection rather than NaNs on the screen.
Mat4 Camera::ProjectionMatrix(float aspect) const {
  const float fieldOfView = std::clamp(_fieldOfView, 1.0f, 179.0f);
  const float nearPlane = std::max(_near, 1e-3f);
  const float farPlane = std::max(_far, nearPlane * 2.0f);
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), std::max(aspect, 1e-3f), nearPlane,
                               farPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix(screenSize.x / screenSize.y) * view;
  const Vec2 ndc = Vec2(clip) / clip.w;
  return {(ndc * 0.5f + 0.5f) * screenSize, view.z};
}

}  // namespace engine
