// The cost of a frame's sound with 16 sounds playing: the audio system's own work (voice ends,
// the mix level) and OpenAL Soft's mixing of one frame of samples (1/60 s at 44.1 kHz, stereo),
// rendered through a loopback device so that it is measured on this thread. In the browser the
// mixing is the browser's own, off the game's thread.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/GameSounds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 60;
constexpr float kFrame = 1.0f / 60.0f;

// Sixteen of the game's sounds at once, restarted as they end: a busy moment of the duel.
void SixteenSoundsPlaying(benchmark::State& state, bool mix) {
  RegisterGameSounds();
  std::string error;
  auto loopback = engine::OpenAlOutput::OpenLoopback(engine::AudioSystem::kVoices, kRate, error);
  if (!loopback) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::OpenAlOutput* device = loopback.get();
  engine::Engine engine;
  engine.AddSystem(
      std::make_unique<engine::AudioSystem>(engine.GetPreferences(), std::move(loopback)));
  engine::AudioSystem& audio = engine::AudioSystem::Of(engine);
  const std::string_view sounds[] = {sounds::kBeamHum, sounds::kExplosion,    sounds::kRocket,
                                     sounds::kPop,     sounds::kHit,          sounds::kDuelTap,
                                     sounds::kUpgrade, sounds::kBossDestroyed};
  std::vector<engine::SoundVoice> voices(engine::AudioSystem::kVoices);
  std::vector<float> stereo(static_cast<std::size_t>(kFrameSamples) * 2);
  for (auto _ : state) {
    for (std::size_t i = 0; i < voices.size(); ++i) {
      if (!audio.IsPlaying(voices[i])) voices[i] = audio.Play(sounds[i % 8], 0.8f, 1.0f);
    }
    engine.RunFrame(kFrame);
    if (mix) device->Render(stereo.data(), kFrameSamples);
    benchmark::DoNotOptimize(stereo.data());
  }
  state.counters["voices"] = audio.PlayingCount();
}

void BM_AudioFrameWithSixteenSounds(benchmark::State& state) {
  SixteenSoundsPlaying(state, false);
}
BENCHMARK(BM_AudioFrameWithSixteenSounds);

void BM_AudioFrameAndMixWithSixteenSounds(benchmark::State& state) {
  SixteenSoundsPlaying(state, true);
}
BENCHMARK(BM_AudioFrameAndMixWithSixteenSounds);

}  // namespace
