#pragma once
// The front end without a window: frames of a fixed length, the pointer from a script, and the
// game's log on standard output. Tests, bots and CI run the game this way.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace engine {

class Preferences;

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

// Reads and parses a pointer script file; false with the fault logged.
bool LoadPointerScript(const std::filesystem::path& file, std::vector<PointerCommand>& commands);
// Applies the commands of the given frame, from `next` on, to the pointer, and moves `next`
// past them. Call once a frame, in frame order.
void ApplyPointerCommands(const std::vector<PointerCommand>& commands, int frame, std::size_t& next,
                          PointerState& pointer);

// In memory when asked, else in the given file, else in the user's data folder.
std::unique_ptr<Preferences> OpenPreferences(bool inMemory,
                                             const std::optional<std::filesystem::path>& file);

// Runs the game from scene 0 of the scene list; returns the process exit code.
int RunHeadless(const HeadlessOptions& options);

}  // namespace engine
