#pragma once
// Shows a hit of the machine: one of its hit animations, drawn at random for every hit, a shake
// of the camera, the clank of the hit and a short buzz of the phone. With reduced motion, a flash
// of the screen (ScreenFlash) instead of the animation and the shake.
//
// The spin (_spinTrigger) turns the machine round on the spot, sweeping its nose and tail out as
// far as its length: where that would pass through the roadside (a big machine near the kerb) the
// machine plays one of the other hit animations instead.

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
  // Whether the spin, where and as big as the machine is now, stays clear of the roadside.
  bool RoomToSpin() const;

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;

 private:
  engine::Ref<engine::AnimationController> _selfAnimator;
  std::vector<std::string> _animationTriggerNames;  // animator triggers, one drawn per hit
  std::string _spinTrigger;         // the one of them that turns the machine round; none if empty
  float _spinReach = 1.6f;          // world units from its middle that the spin sweeps, at scale 1
  float _roadsideClearance = 4.1f;  // world units either side of the road's middle kept clear
  engine::Ref<CameraController> _cameraController;
};
