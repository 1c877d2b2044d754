#pragma once
// The hint of the first levels that dragging steers: a hand sliding sideways along a dotted arc
// over the lower third. It comes in with the start tap and goes at the player's first sideways
// drag, or after _duration seconds, whichever is first. Its looks are its animator's ("Appear",
// "Disappear"); it shows on the levels up to _lastLevel (all of them in a level scene started on
// its own).

#include "platform/anim/AnimationController.h"
#include "platform/event/Subscriptions.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

class DragHint final : public engine::Component {
 public:
  bool Showing() const { return _showing; }
  void Show();
  void Hide();

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  bool Dragged();

  engine::Ref<engine::AnimationController> _animator;
  float _duration = 3;
  std::int32_t _lastLevel = 1;
  // A drag is a held pointer moved sideways by this share of the screen's width.
  float _dragShare = 0.04f;

  bool _showing = false;
  float _shownFor = 0;
  bool _tracking = false;  // the pointer is held and _pressedAt is where it was taken up
  engine::Vec2 _pressedAt{0.0f};
  engine::Subscriptions _subscriptions;
};
