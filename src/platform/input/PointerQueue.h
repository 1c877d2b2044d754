#pragma once
// The one finger as a front end sees it: presses and releases arrive as events, in any number
// between two frames, and the game reads one state a frame. Changes are queued with the place
// where they happened and handed out one a frame, so a tap shorter than a frame still gives the
// game a frame down and a frame up, and two quick taps in two places land where they were made.

#include <array>
#include <cstddef>

#include "platform/input/Input.h"

namespace engine {

class PointerQueue {
 public:
  void Press() { Push(true); }
  void Release() { Push(false); }
  void MoveTo(Vec2 position) { _position = position; }

  // The pointer for the next frame: at most one queued change, then the held state.
  PointerState NextFrame();

 private:
  // Room for a few taps between two frames; a burst beyond it drops its oldest taps whole.
  static constexpr std::size_t kCapacity = 16;

  struct Change {
    bool press = false;
    Vec2 position{0.0f};
  };

  void Push(bool press);

  std::array<Change, kCapacity> _changes{};  // a ring of alternating presses and releases
  std::size_t _first = 0;
  std::size_t _count = 0;
  bool _held = false;
  Vec2 _position{0.0f};
};

}  // namespace engine
