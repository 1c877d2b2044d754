// Frames of the first level's road phase (road, traffic and items in motion), headless: the
// simulation cost of a frame, and the renderer's CPU side of one (gathering and batching what
// it draws, no GL).

#include <benchmark/benchmark.h>

#include "core/GameComponents.h"
#include "core/GameStatesManager.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps the scene-load lines out of the figures.
class QuietLog final : public engine::LogSink {
 public:
  void Write(engine::LogLevel, std::string_view) override {}
};

// A first level well into its road phase, for as long as it lives.
class RoadPhase {
 public:
  RoadPhase() : _previous(engine::Log::SetSink(&_quiet)), _engine({GAME_DATA_DIR, 1}) {
    RegisterGameComponents();
    _loaded = _engine.LoadSceneList() && _engine.LoadSceneNow(0);
    if (_loaded) Start(0);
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
    Start(1);
    if (timed != nullptr) timed->ResumeTiming();
  }

 private:
  void Start(int scene) {
    if (scene > 0) _engine.LoadSceneNow(scene);
    _engine.RunFrame(kFrame);
    _engine.RunFrame(kFrame);
    GameStatesManager::Instance->CallLevelStart();
    for (int i = 0; i < 300; ++i) _engine.RunFrame(kFrame);  // traffic and items on the road
    _frames = 0;
  }

  QuietLog _quiet;
  engine::LogSink* _previous;
  engine::Engine _engine;
  bool _loaded = false;
  int _frames = 0;
};

void BM_LevelRoadFrame(benchmark::State& state) {
  RoadPhase level;
  if (!level.Loaded()) {
    state.SkipWithError("the first level could not be loaded");
    return;
  }
  for (auto _ : state) level.Frame(&state);
  state.counters["components"] = static_cast<double>(level.Engine().ComponentCount());
}
BENCHMARK(BM_LevelRoadFrame)->Unit(benchmark::kMicrosecond);

// The frame runs untimed; only the renderer's preparation of it, at the phone's portrait size,
// is timed.
void BM_LevelRenderPrepare(benchmark::State& state) {
  RoadPhase level;
  if (!level.Loaded()) {
    state.SkipWithError("the first level could not be loaded");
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
BENCHMARK(BM_LevelRenderPrepare)->Unit(benchmark::kMicrosecond);

}  // namespace
