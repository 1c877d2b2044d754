// Each level played to its end with the scripted sweep across the road, headless (the
// benchmark's argument is the level): the simulation cost of every frame (components, routines,
// physics, animation, interface layout; no drawing), timed one by one. Reports the mean over the
// busiest 10 s of the run and the worst single frame, since a phone feels the worst stretch and the
// worst hitch, not the average. Each run's worst frame is kept; the median of them is reported, so
// that one hiccup of a shared machine in one run does not stand for the game (the largest is
// reported beside it).
//
//   ./build/release/bench/engine_bench --benchmark_filter=LevelSweep

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "GameComponents.h"
#include "core/GameStatesManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "support/LevelRun.h"

namespace {

// The start, the level time and the way to the arena: the road phase and two seconds more,
// within the longest level's run.
constexpr int kMaxRunFrames = 50 * 60;
constexpr int kAfterRoadFrames = 2 * 60;
constexpr int kWindowFrames = 10 * 60;

class QuietLog final : public engine::LogSink {
 public:
  void Write(engine::LogLevel, std::string_view) override {}
};

void BM_LevelSweepFrames(benchmark::State& state) {
  QuietLog quiet;
  engine::LogSink* previous = engine::Log::SetSink(&quiet);
  RegisterGameComponents();
  std::vector<double> frameMs;
  frameMs.reserve(kMaxRunFrames);
  double busiestMean = 0;
  std::vector<double> worstOfRuns;
  for (auto _ : state) {
    engine::Engine engine(engine::EngineSettings{GAME_DATA_DIR, 1});
    test::LevelRun run(engine);
    run.SetLevel(static_cast<int>(state.range(0)));
    std::string error;
    if (!run.Start(error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    frameMs.clear();
    int roadEnd = kMaxRunFrames;
    while (static_cast<int>(frameMs.size()) < std::min(kMaxRunFrames, roadEnd + kAfterRoadFrames)) {
      const auto start = std::chrono::steady_clock::now();
      run.Frame();
      frameMs.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      const GameStatesManager* states = GameStatesManager::Instance.Get();
      if (roadEnd == kMaxRunFrames && run.FrameNumber() > 60 && states != nullptr &&
          states->State() != GameState::Gameplay) {
        roadEnd = run.FrameNumber();
      }
    }
    const int runFrames = static_cast<int>(frameMs.size());
    // A sliding window over the run: its largest mean is the busiest stretch.
    double sum = 0;
    for (int i = 0; i < runFrames; ++i) {
      sum += frameMs[i];
      if (i >= kWindowFrames) sum -= frameMs[i - kWindowFrames];
      if (i >= kWindowFrames - 1) busiestMean = std::max(busiestMean, sum / kWindowFrames);
    }
    // The first frames load the scenes; they are no frame of play.
    worstOfRuns.push_back(*std::max_element(frameMs.begin() + 10, frameMs.end()));
  }
  if (worstOfRuns.empty()) return;
  std::sort(worstOfRuns.begin(), worstOfRuns.end());
  state.counters["busiest_10s_mean_ms"] = busiestMean;
  state.counters["worst_frame_ms"] = worstOfRuns[worstOfRuns.size() / 2];
  state.counters["worst_frame_any_run_ms"] = worstOfRuns.back();
  engine::Log::SetSink(previous);
}
BENCHMARK(BM_LevelSweepFrames)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
