#pragma once
// A short white flash over the screen: how a hit shows with reduced motion, where the machine
// neither jolts nor spins and the camera keeps still. It fades out over _seconds; a flash asked
// for sooner than ReducedMotion::kFlashInterval after the last one is left out, so nothing
// flashes more than three times a second.
//
//   {"type": "ScreenFlash", "_image": "Canvas/Hit Flash:Image", "_peak": 0.35, "_seconds": 0.25}

#include "platform/scene/Component.h"

namespace engine {
class Image;
}  // namespace engine

class ScreenFlash final : public engine::Component {
 public:
  void Flash();
  // The flash's strength now, from _peak down to 0.
  float Strength() const { return _strength; }

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  void OnFrame() override;

 private:
  void Show();

  engine::Ref<engine::Image> _image;
  float _peak = 0.35f;
  float _seconds = 0.25f;
  float _strength = 0;
  double _lastFlash = -1e9;  // game time
};
