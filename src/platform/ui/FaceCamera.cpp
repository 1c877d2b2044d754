#include "platform/ui/FaceCamera.h"

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiSystem.h"

namespace engine {

void FaceCamera::Face() {
  const SceneObject* camera = _camera ? _camera.Get() : SceneCamera();
  if (camera == nullptr) {
    if (!_reportedNoCamera) {
      Log::Error("FaceCamera on \"" + Object().Path() +
                 "\": the scene has no enabled Camera and \"_camera\" names no object");
      _reportedNoCamera = true;
    }
    return;
  }
  Object().SetRotation(LookRotation(camera->Forward()));
}

void FaceCamera::DescribeFields(FieldVisitor& fields) {
  fields.Field("_camera", _camera);
}

void FaceCamera::OnEnable() {
  UiSystem::Of(GetEngine()).AddFaceCamera(*this);
}

SceneObject* FaceCamera::SceneCamera() {
  if (!_sceneCamera || !_sceneCamera->IsActiveAndEnabled()) {
    _sceneCamera.Reset();
    _found.clear();
    GetEngine().FindComponents(_found);
    for (Camera* camera : _found) {
      if (camera->IsActiveAndEnabled()) {
        _sceneCamera = camera;
        break;
      }
    }
  }
  return _sceneCamera ? &_sceneCamera->Object() : nullptr;
}

}  // namespace engine
