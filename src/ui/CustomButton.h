#pragma once
// A pressable interface button: held down, it sinks by `_pressingDepth` along its own downward
// axis and shows `_clickedSprite` if it has one; a click (down and up on it) runs `_actions` in
// order. Its animation controller, if it has one, pauses while the button is held, so that a
// pulse or a slide does not fight the press.
//
//   {"type": "CustomButton", "_clickedSprite": "button_pressed", "_pressingDepth": 12,
//    "_actionTargets": ["Canvas/Menus"], "_actionOperations": ["NextLevel"]}

#include <string>

#include "platform/anim/AnimationController.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Operations.h"
#include "platform/ui/UiRect.h"

class CustomButton final : public engine::Component {
 public:
  bool IsHeld() const { return _held; }

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDisable() override;
  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;
  void OnPointerClick(const engine::PointerEvent& event) override;

 private:
  // Moves the button by `depth` along its own upward axis.
  void Move(float depth);
  void Release();

  std::string _clickedSprite;  // picture shown while pressed
  float _pressingDepth = 12;   // canvas units the button sinks when pressed
  engine::OperationList _actions;
  engine::Ref<engine::Image> _buttonImage;
  std::string _defaultSprite;
  engine::Ref<engine::UiRect> _selfRect;
  engine::Ref<engine::AnimationController> _animator;
  // A second press before the release, or a release without a press, must not move it again.
  bool _held = false;
};
