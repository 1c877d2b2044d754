// Building a level scene from its file, as a launch does before the first frame: read, checked,
// every template instance made and every reference resolved, detached from the engine.

#include <benchmark/benchmark.h>

#include <string>

#include "GameComponents.h"
#include "platform/io/SceneLoader.h"

namespace {

void BM_BuildLevelScene(benchmark::State& state) {
  RegisterGameComponents();
  const std::string file = "scenes/level" + std::to_string(state.range(0)) + ".json";
  std::string text;
  std::string error;
  if (!engine::ReadDataFile(GAME_DATA_DIR, file, text, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    engine::TemplateLibrary templates(GAME_DATA_DIR);  // a launch reads its templates afresh
    engine::SceneBuild build = engine::BuildScene(text, file, templates);
    if (!build.error.empty()) state.SkipWithError(build.error.c_str());
    benchmark::DoNotOptimize(build.roots.data());
  }
}
BENCHMARK(BM_BuildLevelScene)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
