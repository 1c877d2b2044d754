#pragma once
// Shows the button the keyboard picked with Tab (engine::KeyboardFocus): _ring, a rectangle with
// a UiGroup whose children draw its edges, is laid round the picked button where this frame's
// animations put it, _margin canvas units outside it and kept on the screen, while the pick is on
// the screen, and faded out otherwise, so
// that a player who never presses Tab never sees it. Its own object fills the screen's canvas
// and comes last in it, so the ring is drawn over everything (scenes/templates/focus_ring.json).
//
//   {"type": "FocusRing", "_ring": "Ring:UiRect", "_margin": 14}

#include "platform/anim/AnimationFollower.h"

namespace engine {
class UiGroup;
class UiRect;
}  // namespace engine

class FocusRing final : public engine::AnimationFollower {
 public:
  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;
  void OnAnimated() override;

 private:
  engine::Ref<engine::UiRect> _ring;
  float _margin = 14;  // canvas units between the button and the ring

  engine::Ref<engine::UiGroup> _fade;
};
