#pragma once
// Keeps an object square to the screen: late in every frame, once the camera has moved and the
// animations have run, its rotation becomes the one that looks along the camera's forward. A
// world canvas on it then shows its panel to the camera.
//
//   {"type": "FaceCamera", "_camera": "Camera Rig/Camera"}

#include "platform/scene/Component.h"

namespace engine {

class FaceCamera : public Component {
 public:
  void Face();

  void DescribeFields(FieldVisitor& fields) override;
  void OnCreate() override;
  void OnEnable() override;

 private:
  Ref<SceneObject> _camera;
};

}  // namespace engine
