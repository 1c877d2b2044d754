// Loading and unloading a scene of many top-level objects, the shape where unloading used to
// grow with the square of the count.

#include <benchmark/benchmark.h>

#include <string>

#include "GameComponents.h"
#include "platform/engine/Engine.h"

namespace {

std::string WideScene(int objects) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < objects; ++i) {
    if (i > 0) text += ',';
    text += R"({"name": "O)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i % 100) +
            ", 0, " + std::to_string(i / 100) + "]}";
  }
  return text + "]}";
}

// One run: the file is read and built, the scene loaded, then unloaded with its engine. A file
// past the loader's object cap is timed until it is rejected.
void BM_LoadAndUnloadWideScene(benchmark::State& state) {
  RegisterGameComponents();
  const std::string scene = WideScene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine::Engine engine;
    state.counters["loaded"] = engine.LoadSceneFromText(scene, "wide.json") ? 1 : 0;
  }
}
BENCHMARK(BM_LoadAndUnloadWideScene)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
