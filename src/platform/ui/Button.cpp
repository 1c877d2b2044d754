#include "platform/ui/Button.h"

#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace engine {

void Button::DescribeFields(FieldVisitor& fields) {
  _actions.DescribeFields(fields);
  fields.Field("_pressedScale", _pressedScale);
}

void Button::OnCreate() {
  _actions.Check(*this);
}

// A button switched off while held never hears the release; it must not stay small.
void Button::OnDisable() {
  Release();
}

void Button::OnPointerDown(const PointerEvent& /*event*/) {
  if (_pressed) return;
  _pressed = true;
  _releasedScale = Object().LocalScale();
  Object().SetLocalScale(_releasedScale * _pressedScale);
}

void Button::OnPointerUp(const PointerEvent& /*event*/) {
  Release();
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
  _actions.Invoke();
}

void Button::Release() {
  if (!_pressed) return;
  _pressed = false;
  Object().SetLocalScale(_releasedScale);
}

}  // namespace engine
