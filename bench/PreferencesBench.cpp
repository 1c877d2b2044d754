// What saving the player's progress costs: the frame's share (SetInt hands the text to the
// writer thread) and the whole write to disk.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/storage/Preferences.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder next to the other temporary files, on the same kind of disk the game saves to.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "rayrunner-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) _path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(_path, ignored);
  }
  const fs::path& Path() const { return _path; }

 private:
  fs::path _path;
};

// A file the size of a real one: a dozen keys of progress and settings.
void FillLikeAPlayer(engine::Preferences& preferences) {
  for (int i = 0; i < 12; ++i) preferences.SetInt("setting" + std::to_string(i), i * 37);
}

void BM_PreferencesSetInt(benchmark::State& state) {
  ScratchFolder folder;
  engine::FilePreferences preferences(folder.Path() / "preferences.json");
  FillLikeAPlayer(preferences);
  int value = 0;
  // A frame stalls on the slowest save, not the average one.
  double worst = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    preferences.SetInt("CurrentLevel", ++value);
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    worst = std::max(worst, took.count());
  }
  state.counters["worst_us"] = worst;
}
BENCHMARK(BM_PreferencesSetInt)->Unit(benchmark::kMicrosecond);

// The whole save, as the writer thread makes it: the text, the temporary file, fsync, rename.
void BM_PreferencesSaveToDisk(benchmark::State& state) {
  ScratchFolder folder;
  engine::FilePreferences preferences(folder.Path() / "preferences.json");
  FillLikeAPlayer(preferences);
  int value = 0;
  for (auto _ : state) {
    preferences.SetInt("CurrentLevel", ++value);
    preferences.Flush();
  }
}
BENCHMARK(BM_PreferencesSaveToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
