// Frames of a level's road phase (road, traffic and items in motion), headless, the level
// given as the benchmark's argument: the simulation cost of a frame, and the renderer's CPU
// side of one (gathering and batching what it draws, no GL).

#include <benchmark/benchmark.h>

#include "BenchComponents.h"
#include "GameComponents.h"
#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps the scene-load lines out of the figures.
class QuietLog final : public engine::LogSink {
 public:
  void Write(engine::LogLevel, std::string_view) override {}
};

// A level well into its road phase, for as long as it lives.
class RoadPhase {
 public:
  explicit RoadPhase(int level)
      : _previous(engine::Log::SetSink(&_quiet)), _engine({GAME_DATA_DIR, 1}), _level(level) {
    RegisterGameComponents();
    _engine.GetPreferences().SetInt(LevelManager::LevelKey, level);
    _loaded = _engine.LoadSceneList() && _engine.LoadSceneNow(0);
    if (_loaded) Start(false);
    _loaded = _loaded && _engine.ActiveSceneIndex() == level;
  }
  ~RoadPhase() { engine::Log::SetSink(_previous); }

  bool Loaded() const { return _loaded; }
  engine::Engine& Engine() { return _engine; }

  // A level ends at its final segment; a fresh one starts rather than time a standing road.
  // The restart is left out of the timing of `timed`, if given.
  void Frame(benchmark::State* timed) {
    _engine.RunFrame(kFrame);
    if (++_frames < 1200) return;
    if (timed != nullptr) timed->PauseTiming();
    Start(true);
    if (timed != nullptr) timed->ResumeTiming();
  }

 private:
  void Start(bool again) {
    if (again) _engine.LoadSceneNow(_level);
    _engine.RunFrame(kFrame);
    _engine.RunFrame(kFrame);
    GameStatesManager::Instance->CallLevelStart();
    for (int i = 0; i < 300; ++i) _engine.RunFrame(kFrame);  // traffic and items on the road
    _frames = 0;
  }

  QuietLog _quiet;
  engine::LogSink* _previous;
  engine::Engine _engine;
  int _level;
  bool _loaded = false;
  int _frames = 0;
};

void BM_LevelRoadFrame(benchmark::State& state) {
  RoadPhase level(static_cast<int>(state.range(0)));
  if (!level.Loaded()) {
    state.SkipWithError("the level could not be loaded");
    return;
  }
  for (auto _ : state) level.Frame(&state);
  state.counters["components"] = static_cast<double>(level.Engine().ComponentCount());
}
BENCHMARK(BM_LevelRoadFrame)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

// The first level's road with pools far larger than it uses: objects standing by, inactive,
// each with a frame hook. What stands by should cost a frame nothing.
void BM_LevelRoadFrameWithObjectsStandingBy(benchmark::State& state) {
  RoadPhase level(1);
  if (!level.Loaded()) {
    state.SkipWithError("the level could not be loaded");
    return;
  }
  engine::Engine& engine = level.Engine();
  engine::SceneObject& pool = engine.CreateObject("StandingBy");
  engine.MarkSurvivesLoads(pool);
  pool.SetActive(false);
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    engine.CreateObject("Pooled", &pool).AddComponent<bench::Mover>();
  }
  for (auto _ : state) level.Frame(&state);
  state.counters["components"] = static_cast<double>(engine.ComponentCount());
}
BENCHMARK(BM_LevelRoadFrameWithObjectsStandingBy)
    ->ArgName("standing_by")
    ->Arg(0)
    ->Arg(8000)
    ->Unit(benchmark::kMicrosecond);

// The frame runs untimed; only the renderer's preparation of it, at the phone's portrait size,
// is timed.
void BM_LevelRenderPrepare(benchmark::State& state) {
  RoadPhase level(static_cast<int>(state.range(0)));
  if (!level.Loaded()) {
    state.SkipWithError("the level could not be loaded");
    return;
  }
  engine::Renderer renderer;
  for (auto _ : state) {
    state.PauseTiming();
    level.Frame(nullptr);
    state.ResumeTiming();
    renderer.Prepare(level.Engine(), 540, 960);
  }
  state.counters["instances"] = renderer.Stats().meshInstances;
  state.counters["quads"] = renderer.Stats().quads;
}
BENCHMARK(BM_LevelRenderPrepare)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
