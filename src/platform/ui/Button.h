#pragma once
// A pressable button: it shrinks a little while held and runs its bound operations on a click
// (pointer down and up on it). It needs an Image on its object that catches the pointer.
//
//   {"type": "Button", "_actionTargets": ["Screens/Menus:MenusManager"],
//    "_actionOperations": ["NextLevel"], "_pressedScale": 0.94}

#include "platform/scene/Component.h"
#include "platform/ui/Operations.h"

namespace engine {

class Button : public Component {
 public:
  bool IsPressed() const { return _pressed; }

  void DescribeFields(FieldVisitor& fields) override;
  void OnCreate() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerClick(const PointerEvent& event) override;

 private:
  void Release();

  OperationList _actions;
  float _pressedScale = 0.94f;
  bool _pressed = false;
  Vec3 _releasedScale{1.0f};
};

}  // namespace engine
