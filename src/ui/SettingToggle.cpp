/*
 * Flips one setting in the engine system that owns it and shows the result. No copy of the state
 * is kept here: IsOn asks the system each time, and the icon, the track's colour and the knob's
 * target follow from its answer. OnCreate first turns the scene's text into _kind, which the rest
 * relies on. Toggle changes icon and colour at once and leaves the knob to OnFrame.
 */
#include "ui/SettingToggle.h"

#include <cmath>

#include "core/GameSounds.h"
#include "platform/anim/ReducedMotion.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

// Turned on, each setting shows itself: the sound with a click, the vibration with a buzz.
void SettingToggle::Toggle() {
  const bool on = !IsOn();
  if (_kind == Setting::Sound) {
    engine::AudioSystem& audio = engine::AudioSystem::Of(GetEngine());
    audio.SetEnabled(on);
    // Comes after SetEnabled, so the click is asked of a system already switched on.
    if (on) audio.Play(sounds::kClick);
  } else if (_kind == Setting::ReducedMotion) {
    engine::ReducedMotion::Of(GetEngine()).SetEnabled(on);
  } else {
    engine::Haptics& haptics = engine::Haptics::Of(GetEngine());
    haptics.SetEnabled(on);
    if (on) haptics.Vibrate({40});
  }
  Show(false);
}

bool SettingToggle::IsOn() const {
  switch (_kind) {
    case Setting::Sound:
      return engine::AudioSystem::Of(GetEngine()).Enabled();
    case Setting::Vibration:
      return engine::Haptics::Of(GetEngine()).Enabled();
    case Setting::ReducedMotion:
      return engine::ReducedMotion::Of(GetEngine()).Enabled();
  }
  return false;
}

void SettingToggle::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_setting", _setting);
  fields.Field("_icon", _icon, engine::Required);
  fields.Field("_track", _track, engine::Required);
  fields.Field("_knob", _knob, engine::Required);
  fields.Field("_onPicture", _onPicture);
  fields.Field("_offPicture", _offPicture);
  fields.Field("_onColour", _onColour);
  fields.Field("_offColour", _offColour);
  fields.Field("_knobTravel", _knobTravel);
  fields.Field("_knobSpeed", _knobSpeed, engine::Range{0.01, 1000});
}

void SettingToggle::OnCreate() {
  if (_setting == "Vibration") {
    _kind = Setting::Vibration;
  } else if (_setting == "ReducedMotion") {
    _kind = Setting::ReducedMotion;
  } else if (_setting != "Sound") {
    engine::Log::Error("SettingToggle on \"" + Object().Path() + "\": _setting \"" + _setting +
                       "\" is not \"Sound\", \"Vibration\" or \"ReducedMotion\"; it switches "
                       "the sound");
  }
}

void SettingToggle::OnEnable() {
  Show(true);
}

void SettingToggle::OnFrame() {
  const engine::Vec2 at = _knob->AnchoredPosition();
  const float target = KnobTarget();
  if (at.x == target) return;
  // Each frame covers a share of the way left: speed 18 at 1/60 s gives 0.3, so a slide from -50
  // to 50 first reaches -20. The clamp keeps a long frame from passing the target.
  float x = engine::Lerp(at.x, target,
                         engine::Clamp01(_knobSpeed * GetEngine().GetTime().RealFrameTime()));
  // Shares of the rest would only creep closer, so the last half unit is jumped and the exact
  // comparison above can end the slide.
  if (std::abs(x - target) < 0.5f) x = target;
  _knob->SetAnchoredPosition({x, at.y});
}

// Snapping puts the knob in place when the switch is enabled; after a tap it stays put for OnFrame
// to slide.
void SettingToggle::Show(bool snap) {
  const bool on = IsOn();
  _icon->SetPicture(on ? _onPicture : _offPicture);
  _track->SetColour(on ? _onColour : _offColour);
  if (snap) _knob->SetAnchoredPosition({KnobTarget(), _knob->AnchoredPosition().y});
}

float SettingToggle::KnobTarget() const {
  return IsOn() ? _knobTravel : -_knobTravel;
}
