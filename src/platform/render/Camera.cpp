/*
 * Keeps enabled cameras in the engine's render lists and turns an object's pose and the lens
 * fields into the matrices that WorldToScreenPoint chains.
 */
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

Mat4 ViewMatrix(Vec3 position, Quat rotation) {
  // The inverse of the eye's pose: move by -position first, then turn back. The conjugate undoes a
  // rotation only for a unit quaternion.
  return glm::translate(glm::mat4_cast(glm::conjugate(rotation)), -position);
}

Mat4 PerspectiveMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane) {
  // Clamped before far, which must stay beyond it: near 0.3 with far 0.1 gives far 0.6.
  const float near = std::max(nearPlane, 1e-3f);
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)),
                               std::max(aspect, 1e-3f), near, std::max(farPlane, near * 2.0f));
}

Mat4 Camera::ViewMatrix() const {
  return engine::ViewMatrix(Object().Position(), Object().Rotation());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  return PerspectiveMatrix(_fieldOfView, aspect, _near, _far);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix(screenSize.x / screenSize.y) * view;
  // After the divide the screen spans -1 to 1: 0.5 on an 800-pixel width lands at 600.
  const Vec2 ndc = Vec2(clip) / clip.w;
  return {(ndc * 0.5f + 0.5f) * screenSize, view.z};
}

}  // namespace engine
