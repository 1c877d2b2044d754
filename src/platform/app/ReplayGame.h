#pragma once
// What a replay needs to know of the game that the engine cannot tell: the game gives it to the
// front ends that record and play replays.

#include <cstdint>
#include <string>

#include "platform/app/Replay.h"

namespace engine {

class ReplayGame {
 public:
  virtual ~ReplayGame() = default;

  // The level number the game plays now.
  virtual int Level() const = 0;
  // Values of the game's own that a new scene takes over from the scenes before it; and setting
  // one before a replayed level's scene is built, false for a name the game does not know.
  virtual ReplayValues Carried() const = 0;
  virtual bool Carry(const std::string& name, std::int32_t value) = 0;
  // The state a replay checks once a second, as short text: the same text is the same state.
  virtual std::string Digest() const = 0;
  // Looks at the game before each frame; the level's report line once it has ended, else "".
  virtual std::string Watch() = 0;

 protected:
  ReplayGame() = default;
  ReplayGame(const ReplayGame&) = default;
  ReplayGame& operator=(const ReplayGame&) = default;
};

}  // namespace engine
