/*
 * Plays one library sound on a chosen event of its object, or whenever Play is called. OnCreate
 * turns the text in _playOn into _moment, and the event handlers compare only with that, so
 * changing _playOn afterwards has no effect by itself.
 */
#include "platform/audio/SoundPlayer.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace engine {

void SoundPlayer::Play() {
  // Of adds a silent audio system when the engine has none yet, so this also works before there is
  // an output.
  AudioSystem::Of(GetEngine()).Play(_sound, _volume, _pitch);
}

void SoundPlayer::DescribeFields(FieldVisitor& fields) {
  fields.Field("_sound", _sound);
  fields.Field("_playOn", _playOn);
  fields.Field("_volume", _volume);
  fields.Field("_pitch", _pitch);
}

void SoundPlayer::OnCreate() {
  const std::string where = "SoundPlayer on \"" + Object().Path() + "\": ";
  // Only logged: the component stays, and Play starts nothing while the name is unknown.
  if (!SoundLibrary::Global().Has(_sound)) {
    Log::Error(where + "no sound named \"" + _sound + "\" in the sound library");
  }
  if (_playOn == "click") {
    _moment = Moment::Click;
  } else if (_playOn == "down") {
    _moment = Moment::Down;
  } else if (_playOn == "enable") {
    _moment = Moment::Enable;
  } else if (_playOn.empty()) {
    _moment = Moment::Never;
  } else {
    Log::Error(where + "_playOn \"" + _playOn +
               "\" is none of \"click\", \"down\", \"enable\" or \"\"; it plays only when told");
  }
}

void SoundPlayer::OnEnable() {
  if (_moment == Moment::Enable) Play();
}

void SoundPlayer::OnPointerDown(const PointerEvent& /*event*/) {
  if (_moment == Moment::Down) Play();
}

void SoundPlayer::OnPointerClick(const PointerEvent& /*event*/) {
  if (_moment == Moment::Click) Play();
}

}  // namespace engine
