#pragma once
// The audio output of the native front ends on the system's OpenAL: its default device, or a
// loopback device that renders into memory for tests and benchmarks (the browser has its own,
// app/web/WebAudioOutput.h). One OpenAL source per voice, one buffer per clip.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace engine {

class OpenAlOutput final : public AudioOutput {
 public:
  // The default device; nullptr with `error` saying why when there is none.
  static std::unique_ptr<OpenAlOutput> OpenDevice(int voices, std::string& error);
  // A device that mixes only when asked (Render), into 32-bit float stereo at the given rate;
  // nullptr with `error` set when the library cannot.
  static std::unique_ptr<OpenAlOutput> OpenLoopback(int voices, int sampleRate, std::string& error);
  // Mixes the next `frames` frames of a loopback device into `stereo` (2 floats a frame).
  void Render(float* stereo, int frames);
  ~OpenAlOutput() override;
  OpenAlOutput(const OpenAlOutput&) = delete;
  OpenAlOutput& operator=(const OpenAlOutput&) = delete;

  int VoiceCount() const override { return static_cast<int>(_sources.size()); }
  int AddClip(const SoundClip& clip) override;
  void Start(int voice, int clip, float gain, float pitch) override;
  void Set(int voice, float gain, float pitch) override;
  void Stop(int voice) override;
  bool Sounding(int voice) override;

  bool Running() const override;
  void Pause() override;
  void Resume() override;

 private:
  struct Handles;
  explicit OpenAlOutput(std::unique_ptr<Handles> handles);
  // Makes the context and the sources; false with `error` set.
  bool Prepare(int voices, const int* attributes, std::string& error);

  std::unique_ptr<Handles> _handles;
  std::vector<unsigned> _sources;
  std::vector<unsigned> _buffers;
  std::vector<bool> _loops;  // per clip
  bool _paused = false;
};

}  // namespace engine
