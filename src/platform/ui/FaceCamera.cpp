/*
 * Turns the object along a camera's forward whenever Face() runs; enabling it registers it with
 * the UiSystem.
 */
#include "platform/ui/FaceCamera.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderLists.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiSystem.h"

namespace engine {

// Without a named object, the camera the renderer draws from.
void FaceCamera::Face() {
  // A named object wins and needs no Camera of its own.
  const Camera* main = _camera ? nullptr : RenderLists::Of(GetEngine()).MainCamera();
  const SceneObject* camera = _camera ? _camera.Get() : main != nullptr ? &main->Object() : nullptr;
  if (camera == nullptr) {
    // Face() runs every frame, so the flag keeps this to one error per component.
    if (!_reportedNoCamera) {
      Log::Error("FaceCamera on \"" + Object().Path() +
                 "\": the scene has no enabled Camera and \"_camera\" names no object");
      _reportedNoCamera = true;
    }
    return;
  }
  // Uses the camera's direction, not its position, so panels off centre stay parallel to the
  // screen.
  Object().SetRotation(LookRotation(camera->Forward()));
}

void FaceCamera::DescribeFields(FieldVisitor& fields) {
  fields.Field("_camera", _camera);
}

void FaceCamera::OnEnable() {
  UiSystem::Of(GetEngine()).AddFaceCamera(*this);
}

}  // namespace engine
