// The first level won through its boss fight with the taps of the duel script, headless: the
// simulation cost of every frame of the duel (both sides' beams, the contact point, the boss's
// aim, the bar) and of the boss's absorption (the sweep handing the pieces over, the ray pulling
// them in), timed one by one. Reports the mean and the worst frame of each phase; each run's
// worst is kept and the median of them reported, the largest beside it, as the level sweep does.
//
//   ./build/release/bench/engine_bench --benchmark_filter=LevelBossFight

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

constexpr int kRunFrames = 50 * 60;

class QuietLog final : public engine::LogSink {
 public:
  void Write(engine::LogLevel, std::string_view) override {}
};

// Hears where the absorption begins and ends.
struct Phases : engine::Component {
  void Absorb() { absorbing = true; }
  void Victory(float /*delay*/) { won = true; }
  bool absorbing = false;
  bool won = false;
};

struct PhaseFigures {
  std::vector<double> frameMs;
  std::vector<double> worstOfRuns;

  void EndRun() {
    if (frameMs.empty()) return;
    worstOfRuns.push_back(*std::max_element(frameMs.begin(), frameMs.end()));
  }
  void Report(benchmark::State& state, const char* name, double meanMs) const {
    if (worstOfRuns.empty()) return;
    std::vector<double> worst = worstOfRuns;
    std::sort(worst.begin(), worst.end());
    state.counters[std::string(name) + "_mean_ms"] = meanMs;
    state.counters[std::string(name) + "_worst_ms"] = worst[worst.size() / 2];
    state.counters[std::string(name) + "_worst_any_run_ms"] = worst.back();
  }
};

void BM_LevelBossFightFrames(benchmark::State& state) {
  QuietLog quiet;
  engine::LogSink* previous = engine::Log::SetSink(&quiet);
  RegisterGameComponents();
  PhaseFigures duel;
  PhaseFigures absorption;
  double duelSum = 0;
  double absorptionSum = 0;
  std::size_t duelFrames = 0;
  std::size_t absorptionFrames = 0;
  for (auto _ : state) {
    engine::Engine engine(engine::EngineSettings{GAME_DATA_DIR, 1});
    test::LevelRun run(engine, "tools/scripts/duel.txt");
    std::string error;
    if (!run.Start(error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    Phases* phases = nullptr;
    duel.frameMs.clear();
    absorption.frameMs.clear();
    while (run.FrameNumber() < kRunFrames && !(phases && phases->won)) {
      GameStatesManager* states = GameStatesManager::Instance.Get();
      if (phases == nullptr && states != nullptr) {
        phases = &states->Object().AddComponent<Phases>();
        states->OnAbsorbBoss.Subscribe(phases, &Phases::Absorb);
        states->OnVictory.Subscribe(phases, &Phases::Victory);
      }
      const bool inDuel = states != nullptr && states->State() == GameState::BossFight;
      const bool inAbsorption = phases != nullptr && phases->absorbing;
      const auto start = std::chrono::steady_clock::now();
      run.Frame();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      if (inDuel) duel.frameMs.push_back(ms);
      if (inAbsorption) absorption.frameMs.push_back(ms);
    }
    if (phases == nullptr || !phases->won || duel.frameMs.empty() || absorption.frameMs.empty()) {
      state.SkipWithError("the first level was not won through its boss fight");
      break;
    }
    for (const double ms : duel.frameMs) duelSum += ms;
    for (const double ms : absorption.frameMs) absorptionSum += ms;
    duelFrames += duel.frameMs.size();
    absorptionFrames += absorption.frameMs.size();
    duel.EndRun();
    absorption.EndRun();
  }
  if (duelFrames > 0) {
    duel.Report(state, "duel", duelSum / static_cast<double>(duelFrames));
    absorption.Report(state, "absorption", absorptionSum / static_cast<double>(absorptionFrames));
    state.counters["duel_frames"] = static_cast<double>(duel.frameMs.size());
    state.counters["absorption_frames"] = static_cast<double>(absorption.frameMs.size());
  }
  engine::Log::SetSink(previous);
}
BENCHMARK(BM_LevelBossFightFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
