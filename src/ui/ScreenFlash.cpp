/*
 * Flash sets the strength to its peak, OnFrame wears it down, and Show copies it into the image's
 * alpha.
 */
#include "ui/ScreenFlash.h"

#include <algorithm>

#include "platform/anim/ReducedMotion.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Image.h"

void ScreenFlash::Flash() {
  const double now = GetEngine().GetTime().Now();
  if (now - _lastFlash < engine::ReducedMotion::kFlashInterval) return;
  _lastFlash = now;
  _strength = _peak;
  Show();
}

void ScreenFlash::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_image", _image, engine::Required);
  fields.Field("_peak", _peak);
  fields.Field("_seconds", _seconds);
}

void ScreenFlash::OnCreate() {
  // The strength is still 0, so this hides the image whatever alpha it was set up with.
  Show();
}

void ScreenFlash::OnFrame() {
  if (_strength <= 0) return;
  // A peak of 0.35 over 0.25 seconds loses 0.0224 in a 16 ms frame; the floor avoids dividing by
  // zero.
  const float fade = _peak * GetEngine().GetTime().DeltaTime() / std::max(_seconds, 0.01f);
  _strength = std::max(0.0f, _strength - fade);
  Show();
}

void ScreenFlash::Show() {
  engine::Vec4 colour = _image->Colour();
  colour.w = _strength;
  _image->SetColour(colour);
}
