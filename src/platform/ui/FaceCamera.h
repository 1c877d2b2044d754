#pragma once
// Keeps an object square to the screen: late in every frame, once the camera has moved and the
// animations have run, its rotation becomes the one that looks along the camera's forward. A
// world canvas on it then shows its panel to the camera.
//
//   {"type": "FaceCamera"}                            // the camera the scene is drawn from
//   {"type": "FaceCamera", "_camera": "Rig/Shaker"}   // or any object to look along

#include "platform/scene/Component.h"

namespace engine {

class FaceCamera : public Component {
 public:
  void Face();

  void DescribeFields(FieldVisitor& fields) override;
  void OnEnable() override;

 private:
  Ref<SceneObject> _camera;
  bool _reportedNoCamera = false;
};

}  // namespace engine
