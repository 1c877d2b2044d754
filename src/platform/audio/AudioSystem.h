#pragma once
// The engine's sound: components play the library's sounds by name, with a volume and a pitch,
// and never touch the output underneath.
//
//   engine::AudioSystem::Of(GetEngine()).Play("pop", 0.8f, streak.Next(now));
//
// A fixed number of voices: when all sound, a new sound takes the voice of the quietest one at
// that moment, or is dropped when it would be the quietest itself. The mix never clips: the
// voices' levels over the next moment are added up from the clips' envelopes, and while that sum
// would pass the headroom every voice is turned down together at once, coming back up smoothly.
//
// "Sound" in the preferences (1 or 0, default 1) switches it on or off at once, and is kept.
// Without an output (no audio device, or in tests) it is silent and costs nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Synth.h"
#include "platform/engine/Engine.h"

namespace engine {

// One sound that was started, to change or stop it later; reads false when it was not started.
struct SoundVoice {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class AudioSystem final : public EngineSystem {
 public:
  static constexpr int kVoices = 16;
  static constexpr std::string_view kPreference = "Sound";
  // The most the voices' peaks may add up to before all are turned down.
  static constexpr float kHeadroom = 0.9f;
  // How far ahead a voice's level is read: a frame at the slowest frame rate the engine allows.
  static constexpr float kLookAhead = 0.1f;
  // How fast the mix comes back up after it was turned down, in gain per second.
  static constexpr float kRecovery = 2.0f;

  // With an output, the library's sounds are made one a frame from the first frame on (a sound
  // asked for before its turn is made at once), so that making them all does not hold up the
  // start. Reads "Sound" from the preferences.
  AudioSystem(Preferences& preferences, std::unique_ptr<AudioOutput> output);
  ~AudioSystem() override;
  // The engine's audio system; one without an output is added when the front end added none.
  static AudioSystem& Of(Engine& engine);
  // Gives the engine's audio system its output: the one made silent by an early Of, which the
  // components already hold, or a new one.
  static void Start(Engine& engine, std::unique_ptr<AudioOutput> output);

  // Starts a sound of the library; volume in [0, 1], pitch as a rate (2 is an octave up), both
  // clamped. Silent and false while sound is off, paused, not yet allowed by the browser, or when
  // the voices are all taken by louder sounds. An unknown name is reported once.
  SoundVoice Play(std::string_view sound, float volume = 1, float pitch = 1);
  void SetVolume(SoundVoice voice, float volume);
  void SetPitch(SoundVoice voice, float pitch);
  void Stop(SoundVoice voice);
  void StopAll();
  // Whether it still sounds, as far as the audio system knows.
  bool IsPlaying(SoundVoice voice) const;
  int PlayingCount() const;
  // The share every voice is turned down to so that the mix does not clip (1: not at all).
  float MixGain() const { return _mixGain; }

  bool Enabled() const { return _enabled; }
  // Also writes "Sound" to the preferences; off stops every voice at once.
  void SetEnabled(bool enabled);
  bool HasSound(std::string_view name) const { return FindClip(name) >= 0; }
  bool HasOutput() const { return _output != nullptr; }

  // The page is hidden or the window minimised: everything holds still until it returns. A
  // paused engine holds the sound still too, from its next frame on.
  void SetPaused(bool paused);
  // For the front ends' touch and click handlers (a browser starts sound only there).
  void OnUserGesture();
  // Before the process ends: waits, in real time, until the output has played what it was given,
  // at most `seconds`, so that the last sounds of a run are heard (or recorded) whole.
  void FinishPlaying(float seconds);

  void OnLateFrame(Engine& engine) override;

 private:
  struct Voice {
    int clip = -1;  // -1: free
    float volume = 0;
    float pitch = 1;
    double started = 0;  // on the audio clock
    std::uint32_t generation = 0;
  };

  static constexpr int kNotMade = -1;  // in _outputClips

  // Turns the clip's recipe into samples and hands them to the output, once.
  void MakeClip(int clip);
  int FindClip(std::string_view name) const;
  Voice* Find(SoundVoice handle);
  const Voice* Find(SoundVoice handle) const;
  float LevelOf(const Voice& voice) const;
  void Attach(std::unique_ptr<AudioOutput> output);
  // The voice a new sound of the given level takes; -1 when every voice is louder.
  int PickVoice(float level) const;
  void Release(int index);
  void HoldStill(bool paused);
  // Sets the mix gain for the voices' levels now: at once when it must go down, by at most
  // `rise` when it may go up; tells the output when anything changed.
  void Balance(float rise);

  Preferences& _preferences;
  std::unique_ptr<AudioOutput> _output;
  std::vector<std::string> _names;  // clip by clip
  std::vector<SoundRecipe> _recipes;
  std::vector<SoundClip> _clips;
  std::size_t _nextToMake = 0;  // every clip before it is made
  std::vector<int> _outputClips;
  std::vector<Voice> _voices;
  std::vector<std::string> _reportedUnknown;
  double _clock = 0;  // seconds of sound played, stopped while paused
  float _mixGain = 1;
  std::uint32_t _generations = 0;
  bool _enabled = true;
  bool _paused = false;  // held still, for either reason below
  bool _pausedByFrontEnd = false;
  bool _pausedByGame = false;
};

}  // namespace engine
