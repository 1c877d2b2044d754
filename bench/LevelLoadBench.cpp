// Building a level scene from its file, as a launch does before the first frame: read, checked,
// every template instance made and every reference resolved, detached from the engine. From the
// JSON files, as the native builds read them, and from their packed form, as the web build does.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "GameComponents.h"
#include "platform/io/SceneLoader.h"

namespace {

// The scenes packed as the web build packs them (tools/pack-scenes.mjs), once per run, into a
// folder of the run's own that goes with it.
class PackedScenes {
 public:
  PackedScenes()
      : _root(std::filesystem::temp_directory_path() /
              ("rayrunner-bench-" + std::to_string(std::random_device{}()))) {
    const std::string command = "node \"" GAME_DATA_DIR "/tools/pack-scenes.mjs\" \"" GAME_DATA_DIR
                                "/scenes\" \"" +
                                (_root / "scenes").string() + "\"";
    _packed = std::system(command.c_str()) == 0;
  }
  ~PackedScenes() {
    std::error_code ignored;
    std::filesystem::remove_all(_root, ignored);
  }
  // The data folder that holds them; empty if they could not be packed.
  std::filesystem::path DataDir() const { return _packed ? _root : std::filesystem::path(); }

 private:
  std::filesystem::path _root;
  bool _packed = false;
};

void BuildLevelScene(benchmark::State& state, const std::filesystem::path& dataDir) {
  RegisterGameComponents();
  const std::string file = "scenes/level" + std::to_string(state.range(0)) + ".json";
  std::string text;
  std::string error;
  if (dataDir.empty() || !engine::ReadDataFile(dataDir, file, text, error)) {
    state.SkipWithError(dataDir.empty() ? "the scenes could not be packed" : error.c_str());
    return;
  }
  for (auto _ : state) {
    engine::TemplateLibrary templates(dataDir);  // a launch reads its templates afresh
    engine::SceneBuild build = engine::BuildScene(text, file, templates);
    if (!build.error.empty()) state.SkipWithError(build.error.c_str());
    benchmark::DoNotOptimize(build.roots.data());
  }
}

void BM_BuildLevelScene(benchmark::State& state) {
  BuildLevelScene(state, GAME_DATA_DIR);
}
BENCHMARK(BM_BuildLevelScene)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_BuildPackedLevelScene(benchmark::State& state) {
  static const PackedScenes packed;
  BuildLevelScene(state, packed.DataDir());
}
BENCHMARK(BM_BuildPackedLevelScene)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
