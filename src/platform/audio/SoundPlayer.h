#pragma once
// Plays a sound of the library when something happens to its object, for scenes set up in data:
// a click or a press of its element, its object being switched on, or the "Play" operation that
// buttons and other bound lists can name.
//
//   {"type": "SoundPlayer", "_sound": "click", "_playOn": "click", "_volume": 0.8, "_pitch": 1}
//
// `_playOn` is "click", "down", "enable", or "" (only through the operation). A sound or a
// moment the game does not know is reported when the object is created.

#include <string>

#include "platform/scene/Component.h"

namespace engine {

class SoundPlayer final : public Component {
 public:
  void Play();

  void DescribeFields(FieldVisitor& fields) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerClick(const PointerEvent& event) override;

 private:
  enum class Moment { Never, Click, Down, Enable };

  std::string _sound;
  std::string _playOn = "click";
  float _volume = 1;
  float _pitch = 1;
  Moment _moment = Moment::Never;
};

}  // namespace engine
