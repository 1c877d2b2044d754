// Frames of a level's road phase (road, traffic and items in motion), headless, the level
// given as the benchmark's argument: the simulation cost of a frame, and the renderer's CPU
// side of one (gathering and batching what it draws, no GL). The first level also runs with its
// pools and its traffic made several times larger.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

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

// The objects under a pool or a spawner, copied until there are `times` as many.
void MultiplyChildren(nlohmann::json& object, int times) {
  nlohmann::json& children = object["children"];
  const nlohmann::json originals = children;
  for (int copy = 1; copy < times; ++copy) {
    for (nlohmann::json child : originals) {
      child["name"] = child["name"].get<std::string>() + " copy " + std::to_string(copy);
      children.push_back(std::move(child));
    }
  }
}

// The level's scene file with every pool (the vehicles and items its spawners hand out, its
// effects) `poolTimes` as large, and the spawners' pauses `trafficTimes` as short; nullopt when
// the file cannot be read.
std::optional<std::string> ScaledLevel(int level, int poolTimes, int trafficTimes) {
  std::string text;
  std::string error;
  if (!engine::ReadDataFile(GAME_DATA_DIR, "scenes/level" + std::to_string(level) + ".json", text,
                            error)) {
    return std::nullopt;
  }
  nlohmann::json scene = nlohmann::json::parse(text);
  const auto scale = [&](auto& self, nlohmann::json& object) -> void {
    if (object.contains("components")) {
      for (nlohmann::json& component : object["components"]) {
        const std::string type = component["type"];
        if (type != "VehicleSpawner" && type != "ItemSpawner" && type != "EffectsPool") continue;
        MultiplyChildren(object, poolTimes);
        for (const char* pause : {"_minDelay", "_maxDelay", "_minSeriesDelay", "_maxSeriesDelay"}) {
          if (component.contains(pause)) {
            component[pause] = component[pause].get<float>() / static_cast<float>(trafficTimes);
          }
        }
      }
    }
    if (object.contains("children")) {
      for (nlohmann::json& child : object["children"]) self(self, child);
    }
  };
  for (nlohmann::json& object : scene["objects"]) scale(scale, object);
  return scene.dump();
}

// A level well into its road phase, for as long as it lives; given its scene's text, the level
// plays that instead of its file.
class RoadPhase {
 public:
  explicit RoadPhase(int level, std::optional<std::string> scene = std::nullopt)
      : _previous(engine::Log::SetSink(&_quiet)),
        _engine({GAME_DATA_DIR, 1}),
        _level(level),
        _scene(std::move(scene)) {
    RegisterGameComponents();
    _engine.GetPreferences().SetInt(LevelManager::LevelKey, level);
    _loaded = _engine.LoadSceneList() && _engine.LoadSceneNow(0);
    if (_loaded) Start(false);
    _loaded = _loaded && _engine.ActiveSceneIndex() == level;
    if (_loaded && _scene) Start(true);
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
    if (again && _scene) _loaded = _engine.LoadSceneFromText(*_scene, "scaled level");
    if (again && !_scene) _engine.LoadSceneNow(_level);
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
  std::optional<std::string> _scene;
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

// The first level's road with its pools `pools` times as large (objects standing by, as a pool
// holds them) and `traffic` times as much traffic on it (the spawners' pauses that many times
// shorter, from pools as many times larger).
void BM_LevelRoadFrameScaled(benchmark::State& state) {
  const auto pools = static_cast<int>(state.range(0));
  const auto traffic = static_cast<int>(state.range(1));
  RoadPhase level(1, ScaledLevel(1, pools * traffic, traffic));
  if (!level.Loaded()) {
    state.SkipWithError("the level could not be loaded");
    return;
  }
  for (auto _ : state) level.Frame(&state);
  state.counters["components"] = static_cast<double>(level.Engine().ComponentCount());
}
BENCHMARK(BM_LevelRoadFrameScaled)
    ->ArgNames({"pools", "traffic"})
    ->Args({1, 1})
    ->Args({8, 1})
    ->Args({1, 8})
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
