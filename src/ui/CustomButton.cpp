#include "ui/CustomButton.h"

#include "platform/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void CustomButton::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_clickedSprite", _clickedSprite);
  fields.Field("_pressingDepth", _pressingDepth);
  _actions.DescribeFields(fields);
}

void CustomButton::OnCreate() {
  _actions.Check(*this);
}

void CustomButton::OnFirstFrame() {
  _selfRect = GetComponent<engine::UiRect>();
  _buttonImage = GetComponent<engine::Image>();
  _animator = GetComponent<engine::AnimationController>();
  if (!_selfRect || !_buttonImage) {
    engine::Log::Error("CustomButton on \"" + Object().Path() +
                       "\": the object needs a UiRect and an Image");
  }
  if (_buttonImage) _defaultSprite = _buttonImage->GetPicture();
}

// A button switched off while held (its screen left, say) never hears the release.
void CustomButton::OnDisable() {
  Release();
}

void CustomButton::OnPointerDown(const engine::PointerEvent& /*event*/) {
  if (_held) return;
  _held = true;
  if (_animator) _animator->SetEnabled(false);
  Move(-_pressingDepth);
  if (!_clickedSprite.empty() && _buttonImage) _buttonImage->SetPicture(_clickedSprite);
}

void CustomButton::OnPointerUp(const engine::PointerEvent& /*event*/) {
  Release();
}

void CustomButton::OnPointerClick(const engine::PointerEvent& /*event*/) {
  _actions.Invoke();
}

void CustomButton::Release() {
  if (!_held) return;
  _held = false;
  if (_animator) _animator->SetEnabled(true);
  Move(_pressingDepth);
  if (!_clickedSprite.empty() && _buttonImage) _buttonImage->SetPicture(_defaultSprite);
}

// The interface lays out in its own x and y, so the object's rotation turns the axis there.
void CustomButton::Move(float depth) {
  if (!_selfRect) return;
  const engine::Vec3 up = Object().LocalRotation() * engine::Vec3(0, 1, 0);
  _selfRect->SetAnchoredPosition(_selfRect->AnchoredPosition() + depth * engine::Vec2(up));
}
