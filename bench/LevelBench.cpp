// The simulation cost of a frame of the first level's road phase: road, traffic and items in
// motion, headless (no rendering).

#include <benchmark/benchmark.h>

#include "core/GameComponents.h"
#include "core/GameStatesManager.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps the scene-load lines out of the figures.
class QuietLog final : public engine::LogSink {
 public:
  void Write(engine::LogLevel, std::string_view) override {}
};

void BM_LevelRoadFrame(benchmark::State& state) {
  QuietLog quiet;
  engine::LogSink* previous = engine::Log::SetSink(&quiet);
  RegisterGameComponents();
  engine::Engine engine(engine::EngineSettings{GAME_DATA_DIR, 1});
  if (!engine.LoadSceneList() || !engine.LoadSceneNow(0)) {
    state.SkipWithError("the first level could not be loaded");
    return;
  }
  engine.RunFrame(kFrame);
  engine.RunFrame(kFrame);
  GameStatesManager::Instance->CallLevelStart();
  for (int i = 0; i < 300; ++i) engine.RunFrame(kFrame);  // traffic and items on the road
  int frames = 0;
  for (auto _ : state) {
    engine.RunFrame(kFrame);
    // A level ends at its final segment; start a fresh one rather than time a standing road.
    if (++frames == 1200) {
      state.PauseTiming();
      engine.LoadSceneNow(1);
      engine.RunFrame(kFrame);
      GameStatesManager::Instance->CallLevelStart();
      for (int i = 0; i < 300; ++i) engine.RunFrame(kFrame);
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["components"] = static_cast<double>(engine.ComponentCount());
  engine::Log::SetSink(previous);
}
BENCHMARK(BM_LevelRoadFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
