#pragma once
// Shows a hit of the machine: one of its hit animations, drawn at random for every hit, a shake
// of the camera, the clank of the hit and a short buzz of the phone. With reduced motion, a flash
// of the screen (ScreenFlash) instead of the animation and the shake.

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace engine {
class AnimationController;
}
class CameraController;

class DamageVisualization final : public engine::Component {
 public:
  void SetRandomExplosionAnimation();

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;

 private:
  engine::Ref<engine::AnimationController> _selfAnimator;
  std::vector<std::string> _animationTriggerNames;
  engine::Ref<CameraController> _cameraController;
};
