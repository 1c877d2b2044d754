#pragma once
// An audio output that records what the audio system asks of it, for tests: which clip each
// voice plays at what gain and pitch, and whether it is paused.

#include <vector>

#include "platform/audio/AudioOutput.h"

namespace test {

class FakeAudioOutput final : public engine::AudioOutput {
 public:
  struct Voice {
    int clip = -1;  // -1: silent
    float gain = 0;
    float pitch = 1;
    int starts = 0;
  };

  explicit FakeAudioOutput(int voices = 32) : voices(static_cast<std::size_t>(voices)) {}

  int VoiceCount() const override { return static_cast<int>(voices.size()); }
  int AddClip(const engine::SoundClip& /*clip*/) override { return clips++; }
  void Start(int voice, int clip, float gain, float pitch) override {
    Voice& v = voices[static_cast<std::size_t>(voice)];
    v = {clip, gain, pitch, v.starts + 1};
  }
  void Set(int voice, float gain, float pitch) override {
    voices[static_cast<std::size_t>(voice)].gain = gain;
    voices[static_cast<std::size_t>(voice)].pitch = pitch;
  }
  void Stop(int voice) override { voices[static_cast<std::size_t>(voice)].clip = -1; }
  bool Sounding(int voice) override { return voices[static_cast<std::size_t>(voice)].clip >= 0; }
  bool Running() const override { return unlocked && !paused; }
  void Pause() override { paused = true; }
  void Resume() override { paused = false; }
  void OnUserGesture() override { unlocked = true; }

  std::vector<Voice> voices;
  int clips = 0;
  bool paused = false;
  bool unlocked = true;
};

}  // namespace test
