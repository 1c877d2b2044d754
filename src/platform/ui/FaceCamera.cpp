#include "platform/ui/FaceCamera.h"

#include "platform/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiSystem.h"

namespace engine {

void FaceCamera::Face() {
  if (const SceneObject* camera = _camera.Get()) {
    Object().SetRotation(LookRotation(camera->Forward()));
  }
}

void FaceCamera::DescribeFields(FieldVisitor& fields) {
  fields.Field("_camera", _camera);
}

void FaceCamera::OnCreate() {
  if (!_camera) {
    Log::Error("FaceCamera on \"" + Object().Path() + "\": field \"_camera\" names no camera");
  }
}

void FaceCamera::OnEnable() {
  UiSystem::Of(GetEngine()).AddFaceCamera(*this);
}

}  // namespace engine
