#pragma once
// One switch of the settings panel: sound, vibration or reduced motion, on or off. A tap flips it,
// and it takes effect at once and is kept in the preferences ("Sound", "Vibration",
// "ReducedMotion": 1 or 0). The switch shows
// the state with its icon (the plain or the crossed-out picture), its track's colour and its
// knob, which slides across.
//
//   {"type": "SettingToggle", "_setting": "Sound", "_icon": "Row/Icon:Image",
//    "_track": "Row/Switch:Image", "_knob": "Row/Switch/Knob:UiRect",
//    "_onPicture": "speaker", "_offPicture": "speaker_off"}
//
// Operation for buttons: Toggle.

#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {
class Image;
class UiRect;
}  // namespace engine

class SettingToggle final : public engine::Component {
 public:
  void Toggle();
  bool IsOn() const;

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;

 private:
  enum class Setting { Sound, Vibration, ReducedMotion };

  void Show(bool snap);
  float KnobTarget() const;

  std::string _setting = "Sound";
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _track;
  engine::Ref<engine::UiRect> _knob;
  std::string _onPicture;
  std::string _offPicture;
  engine::Vec4 _onColour{1.0f, 0.718f, 0.012f, 1.0f};  // #FFB703
  engine::Vec4 _offColour{0.42f, 0.44f, 0.5f, 1.0f};
  float _knobTravel = 50;  // canvas units either side of the track's middle
  float _knobSpeed = 18;
  Setting _kind = Setting::Sound;
};
