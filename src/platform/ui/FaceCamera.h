#pragma once
// Keeps an object square to the screen: late in every frame, once the camera has moved and the
// animations have run, its rotation becomes the one that looks along the camera's forward. A
// world canvas on it then shows its panel to the camera.
//
//   {"type": "FaceCamera"}                            // the camera the scene is drawn from
//   {"type": "FaceCamera", "_camera": "Rig/Shaker"}   // or any object to look along

#include <vector>

#include "platform/scene/Component.h"

namespace engine {

class Camera;

class FaceCamera : public Component {
 public:
  void Face();

  void DescribeFields(FieldVisitor& fields) override;
  void OnEnable() override;

 private:
  // The first enabled camera, as the renderer picks it; kept until it is switched off.
  SceneObject* SceneCamera();

  Ref<SceneObject> _camera;
  Ref<Camera> _sceneCamera;
  std::vector<Camera*> _found;
  bool _reportedNoCamera = false;
};

}  // namespace engine
