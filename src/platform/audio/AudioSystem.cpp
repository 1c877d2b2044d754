/*
 * Keeps a table of voices beside the output's own and decides, from an audio clock and the clips'
 * envelopes, which voice a sound gets, when that voice is free again and how far the whole mix is
 * turned down. Play claims a voice and returns a handle; later calls resolve it through Find,
 * which rejects a handle once its voice has passed to another sound. OnLateFrame has to run each
 * frame: it moves the clock, frees finished voices and lets the mix recover. Until Attach gets an
 * output, the voice and clip tables stay empty.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/audio/SoundLibrary.h"
#include "platform/log/Log.h"

namespace engine {

namespace {

// Voice numbers fill the low 5 bits of a handle (0 to 31), which leaves 27 bits for the
// generation.
constexpr std::uint32_t kIndexBits = 5;  // room for kVoices
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

static_assert(AudioSystem::kVoices <= (1 << kIndexBits));

}  // namespace

AudioSystem::AudioSystem(Preferences& preferences, std::unique_ptr<AudioOutput> output)
    : _preferences(preferences), _enabled(preferences.GetInt(kPreference, 1) != 0) {
  Attach(std::move(output));
}

// Copies the library's entries as they are now, so a recipe registered later is not seen here.
// _names, _recipes, _clips and _outputClips share one index.
void AudioSystem::Attach(std::unique_ptr<AudioOutput> output) {
  _output = std::move(output);
  if (!_output) return;
  _voices.resize(static_cast<std::size_t>(std::min(kVoices, _output->VoiceCount())));
  for (const SoundLibrary::Entry& entry : SoundLibrary::Global().Entries()) {
    _names.push_back(entry.name);
    _recipes.push_back(entry.recipe);
  }
  _clips.resize(_names.size());
  _outputClips.resize(_names.size(), kNotMade);
  _reportedUnknown.reserve(8);
}

// A clip already made is left alone, so Play and OnLateFrame may both ask for it. The samples also
// stay in _clips, where levels and durations are read from. If Play made clip 1 early, making clip
// 0 moves _nextToMake straight on to 2.
void AudioSystem::MakeClip(int clip) {
  const auto index = static_cast<std::size_t>(clip);
  if (_outputClips[index] != kNotMade) return;
  _clips[index] = Synthesise(_recipes[index]);
  _outputClips[index] = _output->AddClip(_clips[index]);
  while (_nextToMake < _clips.size() && _outputClips[_nextToMake] != kNotMade) ++_nextToMake;
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Of(Engine& engine) {
  if (AudioSystem* system = engine.GetSystem<AudioSystem>()) return *system;
  auto system = std::make_unique<AudioSystem>(engine.GetPreferences(), nullptr);
  // Taken before the move; the object stays where it is when its owner changes.
  AudioSystem& added = *system;
  engine.AddSystem(std::move(system));
  return added;
}

void AudioSystem::Start(Engine& engine, std::unique_ptr<AudioOutput> output) {
  AudioSystem& system = Of(engine);
  // Where there already is an output, the new one is dropped.
  if (!system._output) system.Attach(std::move(output));
}

SoundVoice AudioSystem::Play(std::string_view sound, float volume, float pitch) {
  if (!_output || !_enabled || _paused || !_output->Running()) return {};
  const int clip = FindClip(sound);
  if (clip < 0) {
    if (std::find(_reportedUnknown.begin(), _reportedUnknown.end(), sound) ==
        _reportedUnknown.end()) {
      _reportedUnknown.emplace_back(sound);
      Log::Error("no sound named \"" + std::string(sound) + "\" in the sound library");
    }
    return {};
  }
  // LevelOf reads the clip, so it must be made before a voice is picked.
  MakeClip(clip);
  Voice candidate;
  candidate.clip = clip;
  candidate.volume = std::clamp(volume, 0.0f, 1.0f);
  candidate.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  candidate.started = _clock;
  const int index = PickVoice(LevelOf(candidate));
  if (index < 0) return {};

  // Generations run from 1 to 2^27 - 1 and then start at 1 again. Skipping 0 keeps a started
  // sound's handle from ever being 0, which reads as not started.
  _generations = _generations + 1 == (1u << (32 - kIndexBits)) ? 1 : _generations + 1;
  candidate.generation = _generations;
  Voice& voice = _voices[static_cast<std::size_t>(index)];
  voice = candidate;
  // The new voice is already in the table, so its level counts and it starts at the lowered gain.
  // A rise of 0 means the mix can only go down here.
  Balance(0);
  _output->Start(index, _outputClips[static_cast<std::size_t>(clip)], voice.volume * _mixGain,
                 voice.pitch);
  // Generation 3 on voice 2 gives (3 << 5) | 2 = 98.
  return SoundVoice{(voice.generation << kIndexBits) | static_cast<std::uint32_t>(index)};
}

void AudioSystem::SetVolume(SoundVoice handle, float volume) {
  Voice* voice = Find(handle);
  if (voice == nullptr) return;
  voice->volume = std::clamp(volume, 0.0f, 1.0f);
  _output->Set(static_cast<int>(voice - _voices.data()), voice->volume * _mixGain, voice->pitch);
  // A louder voice may need the mix turned down now; after a quieter one it comes back up in
  // OnLateFrame.
  Balance(0);
}

void AudioSystem::SetPitch(SoundVoice handle, float pitch) {
  Voice* voice = Find(handle);
  if (voice == nullptr) return;
  voice->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  _output->Set(static_cast<int>(voice - _voices.data()), voice->volume * _mixGain, voice->pitch);
}

void AudioSystem::Stop(SoundVoice handle) {
  if (Voice* voice = Find(handle)) {
    const int index = static_cast<int>(voice - _voices.data());
    _output->Stop(index);
    Release(index);
  }
}

void AudioSystem::StopAll() {
  for (std::size_t i = 0; i < _voices.size(); ++i) {
    if (_voices[i].clip < 0) continue;
    _output->Stop(static_cast<int>(i));
    Release(static_cast<int>(i));
  }
}

bool AudioSystem::IsPlaying(SoundVoice handle) const {
  return Find(handle) != nullptr;
}

int AudioSystem::PlayingCount() const {
  return static_cast<int>(
      std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.clip >= 0; }));
}

void AudioSystem::SetEnabled(bool enabled) {
  _enabled = enabled;
  _preferences.SetInt(kPreference, enabled ? 1 : 0);
  if (!enabled && _output) StopAll();
}

// The two reasons to pause are kept apart, so that the end of one does not start the sound while
// the other still holds.
void AudioSystem::SetPaused(bool paused) {
  _pausedByFrontEnd = paused;
  HoldStill(_pausedByFrontEnd || _pausedByGame);
}

void AudioSystem::HoldStill(bool paused) {
  if (paused == _paused) return;
  _paused = paused;
  if (!_output) return;
  if (paused) {
    _output->Pause();
  } else {
    _output->Resume();
  }
}

void AudioSystem::OnUserGesture() {
  if (_output) _output->OnUserGesture();
}

void AudioSystem::FinishPlaying(float seconds) {
  if (!_output || _paused) return;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<float>(seconds));
  // Asks the output and not only the table, because _clock stands still during this wait.
  auto sounding = [&] {
    for (std::size_t i = 0; i < _voices.size(); ++i) {
      // A loop never ends by itself.
      if (_voices[i].clip >= 0 && _clips[static_cast<std::size_t>(_voices[i].clip)].loop) continue;
      if (_output->Sounding(static_cast<int>(i))) return true;
    }
    return false;
  };
  while (sounding() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void AudioSystem::OnLateFrame(Engine& engine) {
  if (!_output) return;
  // Stands before the pause check, so clips go on being made while the sound is paused.
  if (_nextToMake < _clips.size()) MakeClip(static_cast<int>(_nextToMake));
  _pausedByGame = engine.Paused();
  HoldStill(_pausedByFrontEnd || _pausedByGame);
  if (_paused) return;
  const float frameTime = engine.GetTime().FrameTime();
  _clock += frameTime;
  for (std::size_t i = 0; i < _voices.size(); ++i) {
    const Voice& voice = _voices[i];
    if (voice.clip < 0) continue;
    const SoundClip& clip = _clips[static_cast<std::size_t>(voice.clip)];
    // Elapsed time is scaled to clip time: a 1-second clip played at pitch 2 is over after 0.5
    // seconds.
    if (!clip.loop && (_clock - voice.started) * voice.pitch >= clip.Duration()) {
      Release(static_cast<int>(i));
    }
  }
  Balance(kRecovery * frameTime);
}

int AudioSystem::FindClip(std::string_view name) const {
  for (std::size_t i = 0; i < _names.size(); ++i) {
    if (_names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

AudioSystem::Voice* AudioSystem::Find(SoundVoice handle) {
  return const_cast<Voice*>(std::as_const(*this).Find(handle));
}

// Null for an empty handle, an index past the voices, a free voice or one whose generation has
// moved on. For id 98 the index is 98 & 31 = 2 and the generation 98 >> 5 = 3.
const AudioSystem::Voice* AudioSystem::Find(SoundVoice handle) const {
  const std::size_t index = handle.id & ((1u << kIndexBits) - 1);
  if (!handle || index >= _voices.size()) return nullptr;
  const Voice& voice = _voices[index];
  return voice.clip >= 0 && voice.generation == handle.id >> kIndexBits ? &voice : nullptr;
}

// The level leaves out the mix gain, so Balance never feeds on its own result. The look-ahead is
// in clip time: at pitch 2, 0.1 seconds cover 0.2 seconds of the clip.
float AudioSystem::LevelOf(const Voice& voice) const {
  const SoundClip& clip = _clips[static_cast<std::size_t>(voice.clip)];
  const auto position = static_cast<float>((_clock - voice.started) * voice.pitch);
  return voice.volume * clip.LevelAt(position, kLookAhead * voice.pitch);
}

// The first free voice wins. Otherwise the quietest is taken if it is no louder than the new
// sound, so a tie goes to the new one.
int AudioSystem::PickVoice(float level) const {
  int quietest = -1;
  float quietestLevel = 0;
  for (std::size_t i = 0; i < _voices.size(); ++i) {
    if (_voices[i].clip < 0) return static_cast<int>(i);
    const float voiceLevel = LevelOf(_voices[i]);
    if (quietest < 0 || voiceLevel < quietestLevel) {
      quietest = static_cast<int>(i);
      quietestLevel = voiceLevel;
    }
  }
  return quietest >= 0 && quietestLevel <= level ? quietest : -1;
}

void AudioSystem::Release(int index) {
  _voices[static_cast<std::size_t>(index)].clip = -1;
}

// Two voices at level 0.9 add up to 1.8, so the target is 0.9 / 1.8 = 0.5 and the gain drops there
// at once. When they end the target is 1 again, and a frame of 0.05 seconds lifts the gain by at
// most 0.1, to 0.6.
void AudioSystem::Balance(float rise) {
  float sum = 0;
  for (const Voice& voice : _voices) {
    if (voice.clip >= 0) sum += LevelOf(voice);
  }
  const float target = sum > kHeadroom ? kHeadroom / sum : 1.0f;
  const float gain = target < _mixGain ? target : std::min(target, _mixGain + rise);
  if (gain == _mixGain) return;
  _mixGain = gain;
  for (std::size_t i = 0; i < _voices.size(); ++i) {
    const Voice& voice = _voices[i];
    if (voice.clip >= 0) _output->Set(static_cast<int>(i), voice.volume * _mixGain, voice.pitch);
  }
}

}  // namespace engine
