#pragma once
// The front end without a window: frames of a fixed length, the pointer from a script, and the
// game's log on standard output. Tests, bots and CI run the game this way.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace engine {

struct HeadlessOptions {
  std::filesystem::path dataDir;
  std::uint32_t seed = 1;
  float frameTime = 1.0f / 60.0f;
  int frames = 600;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> preferencesFile;  // default: the user's data folder
  bool memoryPreferences = false;
  std::optional<std::filesystem::path> analyticsFile;
  int screenWidth = 1080;
  int screenHeight = 1920;
};

// One line of a pointer script: "<frame> down|up|move|tap <x> <y>", '#' starts a comment.
struct PointerCommand {
  int frame = 0;
  enum class Kind { Down, Up, Move } kind = Kind::Move;
  Vec2 position{0.0f};
};

// Parses the command line; returns false with `error` set on a bad or unknown argument.
bool ParseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& options,
                          std::string& error);
// Parses a pointer script; false with `error` naming the file and line.
bool ParsePointerScript(const std::string& text, const std::string& name,
                        std::vector<PointerCommand>& commands, std::string& error);

// Runs the game from scene 0 of the scene list; returns the process exit code.
int RunHeadless(const HeadlessOptions& options);

}  // namespace engine
