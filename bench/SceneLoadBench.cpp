// Loading scenes made of long chains of templates, the shapes where checking cost used to grow
// far faster than the files.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "GameComponents.h"
#include "platform/io/SceneLoader.h"

namespace {

// A throw-away data folder of template files, removed with the benchmark.
class ChainFolder {
 public:
  ChainFolder() {
    std::random_device seed;
    _root = std::filesystem::temp_directory_path() / ("rayrunner-bench-" + std::to_string(seed()));
    std::filesystem::create_directories(_root / "scenes/chain");
  }
  ~ChainFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_root, ignored);
  }
  ChainFolder(const ChainFolder&) = delete;
  ChainFolder& operator=(const ChainFolder&) = delete;

  const std::filesystem::path& Root() const { return _root; }
  static std::string File(int index) { return "scenes/chain/" + std::to_string(index) + ".json"; }
  void Write(int index, const std::string& text) const {
    std::ofstream(_root / File(index), std::ios::binary) << text;
  }

 private:
  std::filesystem::path _root;
};

void Load(benchmark::State& state, const ChainFolder& folder, const std::string& scene) {
  RegisterGameComponents();
  for (auto _ : state) {
    engine::TemplateLibrary templates(folder.Root());  // every run reads and checks anew
    engine::SceneBuild build = engine::BuildScene(scene, "scenes/bench.json", templates);
    benchmark::DoNotOptimize(build.roots.data());
    // A file past the loader's limits is timed until it is rejected.
    state.counters["rejected"] = build.error.empty() ? 0 : 1;
  }
}

// Template i holds one instance of template i + 1 as its child: objects nest N deep, so past
// the depth limit the chain is rejected.
void BM_LoadNestedTemplateChain(benchmark::State& state) {
  const auto length = static_cast<int>(state.range(0));
  ChainFolder folder;
  for (int i = 0; i < length; ++i) {
    const std::string child =
        i + 1 < length ? R"(, "children": [{"template": ")" + ChainFolder::File(i + 1) + "\"}]"
                       : "";
    folder.Write(i, R"({"name": "T)" + std::to_string(i) + "\"" + child + "}");
  }
  Load(state, folder, R"({"objects": [{"template": ")" + ChainFolder::File(0) + "\"}]}");
}
BENCHMARK(BM_LoadNestedTemplateChain)->Arg(100)->Arg(128)->Arg(2000)->Unit(benchmark::kMillisecond);

// Template i is an effect whose pool copies template i + 1 during play: every template must be
// complete by itself, none nests in another.
void BM_LoadPooledTemplateChain(benchmark::State& state) {
  const auto length = static_cast<int>(state.range(0));
  ChainFolder folder;
  for (int i = 0; i < length; ++i) {
    const std::string pool = i + 1 < length ? R"(, {"type": "EffectsPool", "_template": ")" +
                                                  ChainFolder::File(i + 1) + "\"}"
                                            : "";
    folder.Write(i, R"({"name": "T", "components": [{"type": "ParticleEffect"})" + pool + "]}");
  }
  Load(state, folder,
       R"({"objects": [{"name": "Pool", "components": [{"type": "EffectsPool", "_template": ")" +
           ChainFolder::File(0) + "\"}]}]}");
}
BENCHMARK(BM_LoadPooledTemplateChain)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
