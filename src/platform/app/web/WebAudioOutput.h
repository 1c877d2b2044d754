#pragma once
// The audio output in the browser, straight on Web Audio: one buffer per clip, and per voice a
// gain node that its playing buffer source feeds. Smaller in the download than the toolchain's
// OpenAL, which emulates a whole library over the same nodes.

#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace engine {

class WebAudioOutput final : public AudioOutput {
 public:
  // The page's audio context, suspended until the player's first touch or click; nullptr with
  // `error` saying why when the browser has none.
  static std::unique_ptr<WebAudioOutput> Open(int voices, std::string& error);
  ~WebAudioOutput() override;
  WebAudioOutput(const WebAudioOutput&) = delete;
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;

  int VoiceCount() const override { return _voices; }
  int AddClip(const SoundClip& clip) override;
  void Start(int voice, int clip, float gain, float pitch) override;
  void Set(int voice, float gain, float pitch) override;
  void Stop(int voice) override;
  bool Sounding(int voice) override;

  bool Running() const override;
  void Pause() override;
  void Resume() override;
  void OnUserGesture() override;

 private:
  explicit WebAudioOutput(int voices) : _voices(voices) {}

  int _voices;
  int _clips = 0;
  bool _paused = false;
  // The player has touched the page, so the audio context may run.
  bool _unlocked = false;
};

}  // namespace engine
