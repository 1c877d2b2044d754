#pragma once
// A pointer script drives the finger of a fixed-frame run (headless, screenshots): one command
// a line, "<frame> down|up|move|tap <x> <y>", positions in pixels with the origin at the bottom
// left; '#' starts a comment. Lines come in frame order; a tap is a down and, a frame later, an
// up.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/input/PointerQueue.h"
#include "platform/input/PointerSource.h"

namespace engine {

struct PointerCommand {
  int frame = 0;
  enum class Kind { Down, Up, Move } kind = Kind::Move;
  Vec2 position{0.0f};
};

// The last frame a script line may name: a tap's up takes the frame after it.
inline constexpr int kLastScriptFrame = 2147483646;

// Parses a script; false with `error` naming the file and line.
bool ParsePointerScript(const std::string& text, const std::string& name,
                        std::vector<PointerCommand>& commands, std::string& error);
// Reads and parses a script file (a regular file only); false with `error` naming it.
bool LoadPointerScript(const std::filesystem::path& file, std::vector<PointerCommand>& commands,
                       std::string& error);

// Plays the commands frame by frame through a pointer queue.
class ScriptedPointer final : public PointerSource {
 public:
  explicit ScriptedPointer(std::vector<PointerCommand> commands) : _commands(std::move(commands)) {}
  PointerState NextFrame(int frame) override;

 private:
  std::vector<PointerCommand> _commands;
  std::size_t _next = 0;
  PointerQueue _queue;
};

}  // namespace engine
