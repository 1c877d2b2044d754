// Feeds the scene loader a scene file and, optionally, one template file of its own, with every
// component type of the game registered. The input is the scene's text, then optionally a line
// of three dashes and the template's text:
//   {"objects": [{"template": "fuzz/template.json"}]}
//   ---
//   {"name": "Car", "components": [{"type": "Vehicle"}]}
// The scene may name that template as "fuzz/template.json" and any of the game's own templates
// ("scenes/templates/car.json"). The loader must report or build, never crash.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "GameComponents.h"
#include "platform/io/SceneLoader.h"
#include "platform/log/Log.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSeparator = "\n---\n";
constexpr const char* kTemplateFile = "fuzz/template.json";

class SilentSink final : public engine::LogSink {
 public:
  void Write(engine::LogLevel, std::string_view) override {}
};

// A data folder of links to the game's scenes/ and tests/ and a place for the input's template.
fs::path MakeDataFolder() {
  std::string pattern = (fs::temp_directory_path() / "rayrunner-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  const fs::path folder = pattern;
  fs::create_directory(folder / "fuzz");
  fs::create_directory_symlink(fs::path(GAME_DATA_DIR) / "scenes", folder / "scenes");
  fs::create_directory_symlink(fs::path(GAME_DATA_DIR) / "tests", folder / "tests");
  return folder;
}

struct Fixture {
  Fixture() : dataDir(MakeDataFolder()) {
    engine::Log::SetSink(&sink);
    RegisterGameComponents();
  }
  ~Fixture() {
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);  // the links only, never what they point at
  }
  SilentSink sink;
  fs::path dataDir;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view scene = input;
  std::string_view templateText;
  if (std::size_t split = input.find(kSeparator); split != std::string_view::npos) {
    scene = input.substr(0, split);
    templateText = input.substr(split + kSeparator.size());
  }
  const fs::path templatePath = fixture.dataDir / kTemplateFile;
  {
    std::ofstream(templatePath, std::ios::binary | std::ios::trunc)
        .write(templateText.data(), static_cast<std::streamsize>(templateText.size()));
  }
  // A fresh library for every input: templates are cached by name.
  engine::TemplateLibrary templates(fixture.dataDir);
  engine::SceneBuild build = engine::BuildScene(std::string(scene), "scenes/fuzz.json", templates);
  return 0;
}
