#pragma once
// The desktop front end: the game in a window, the mouse as the one finger; or, with
// --screenshot, a fixed number of frames drawn offscreen and the last one written as a PNG.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace engine {

struct DesktopOptions {
  std::filesystem::path dataDir;
  std::uint32_t seed = 1;
  bool memoryPreferences = false;
  std::optional<std::filesystem::path> preferencesFile;  // default: the user's data folder
  // The window's size in screen units (portrait, like a phone), or the screenshot's in pixels.
  int width = 540;
  int height = 960;
  // Without a window: frames of 1/60 s, the pointer from a script.
  std::optional<std::filesystem::path> screenshot;
  int frames = 60;
  std::optional<std::filesystem::path> script;
};

// Parses the command line; false with `error` set on a bad or unknown argument.
bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options,
                         std::string& error);

// Runs the game from scene 0 of the scene list, in a window or for a screenshot; returns the
// process exit code. Without a display for the window it says so and returns 1.
int RunDesktop(const DesktopOptions& options);

// The mouse as a finger. Button changes are queued as they come and handed out one a frame,
// so a click shorter than a frame still gives a frame down and a frame up.
class MousePointer {
 public:
  void Press() { _changes.push_back(true); }
  void Release() { _changes.push_back(false); }
  // The pointer for the next frame. The cursor is in window units from the top left; the
  // position reported is in framebuffer pixels from the bottom left.
  PointerState NextFrame(Vec2 cursor, Vec2 windowSize, Vec2 framebufferSize);

 private:
  std::vector<bool> _changes;  // true for a press
  bool _held = false;
};

}  // namespace engine
