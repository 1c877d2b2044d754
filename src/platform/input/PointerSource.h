#pragma once
// Whatever drives the finger of a fixed-frame run: a pointer script, or a player the game
// brings along that looks at the screen and plays by itself. The front end asks it once a frame,
// before the frame runs, so it sees what the last frame left.

#include "platform/input/Input.h"

namespace engine {

class PointerSource {
 public:
  virtual ~PointerSource() = default;
  // The pointer for the given frame; called once a frame, in frame order.
  virtual PointerState NextFrame(int frame) = 0;
  // True once the source has done all it came to do, so the run may end early.
  virtual bool Finished() const { return false; }

 protected:
  PointerSource() = default;
  PointerSource(const PointerSource&) = default;
  PointerSource& operator=(const PointerSource&) = default;
};

}  // namespace engine
