#pragma once
// The command line of the native front ends: one parser, one spelling and one rule per option,
// shared by the headless and the desktop build, with the usage printed from the same table.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class FrontEndKind { Headless, Desktop };

// How the game's own player plays a headless run: to win every duel, to lose every duel (it
// steers all the same), or doing nothing but starting each level.
enum class AutoplayMode { Win, Lose, Idle };

struct FrontEndOptions {
  // The game's name where the player's system keeps it (the data folder): given by the game.
  std::string gameName;
  std::filesystem::path dataDir;
  // Unset, a fixed-frame run (headless, a screenshot) plays from kRepeatableSeed, so that it
  // repeats, and the window from a seed drawn at each launch.
  std::optional<std::uint32_t> seed;
  bool memoryPreferences = false;
  std::optional<std::filesystem::path> preferencesFile;  // default: the user's data folder
  std::optional<std::filesystem::path> analyticsFile;
  // The screen in pixels; the desktop window's size in screen units.
  int width = 1080;
  int height = 1920;
  // A fixed-frame run (headless, screenshots): this many frames of this length, the pointer
  // from a script.
  int frames = 600;
  float frameTime = 1.0f / 60.0f;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> screenshot;  // desktop build only
  // Headless only: the game plays itself instead of a script, `levels` levels in a row, and
  // appends a line for each finished level to `report`. Without --frames the run may last
  // kAutoplaySecondsPerLevel of game time for each level. `tapRate` is the duel's taps a second
  // (win and idle; unset, the player's own habit).
  std::optional<AutoplayMode> autoplay;
  int levels = 1;
  std::optional<std::filesystem::path> report;
  std::optional<float> tapRate;
  // Each level played is appended to `record` as a replay; `replay` plays the levels of one
  // again (headless, or for a screenshot), `replayCheck` logging the game's state each second.
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> replay;
  bool replayCheck = false;
  bool help = false;
  bool version = false;
};

inline constexpr std::uint32_t kRepeatableSeed = 1;

// Far more than any level lasts: an autoplayed run that has not finished its levels by then has
// hung.
inline constexpr float kAutoplaySecondsPerLevel = 300;
// The fastest duel tapping asked of the game's own player: a tap is a frame down and a frame up.
inline constexpr float kMaxTapRate = 20;

// Where the game's data is: an installed game's lies at `installedRelative` from the folder of its
// program; a build run in its tree uses the tree (`built`). --data still wins over both.
std::filesystem::path FindDataDir(const std::filesystem::path& program,
                                  const std::filesystem::path& installedRelative,
                                  const std::filesystem::path& built);

// The defaults of each front end: headless a 1080x1920 screen; the desktop window 540x960
// screen units, a screenshot 540x960 pixels.
FrontEndOptions DefaultOptions(FrontEndKind kind, std::filesystem::path dataDir);

// Parses the arguments after the program's name into `options` (start from DefaultOptions);
// false with `error` naming the option at fault.
bool ParseFrontEndOptions(FrontEndKind kind, const std::vector<std::string>& args,
                          FrontEndOptions& options, std::string& error);

// What --help prints.
std::string FrontEndUsage(FrontEndKind kind, const std::string& program);

// The whole of a front end's main: parses the command line (a bad one is named on stderr, exit
// code 2; --help prints the usage and --version the version, exit code 0), registers the
// components and runs the game. `dataDir` is the build's data, unless the game is installed.
int RunFromCommandLine(FrontEndKind kind, int argc, char** argv, const std::string& gameName,
                       const std::filesystem::path& dataDir, void (*registerComponents)(),
                       int (*run)(const FrontEndOptions&));

}  // namespace engine
