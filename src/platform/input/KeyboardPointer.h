#pragma once
// Keyboard play, turned into the one finger the game reads. A steering key held (the arrows, or
// A and D) is a finger pressed low on the screen's middle and dragged sideways at a steady speed;
// when the drag reaches its full deflection the finger is lifted and put down again, so the
// machine keeps going for as long as the key is held. Space or Enter is a tap where the front
// end says (the screen's first key-tap target). The mouse or a finger has the pointer while it is
// held: the keys wait until it lifts.

#include <optional>

#include "platform/input/PointerQueue.h"

namespace engine {

enum class SteerKey { Left, Right };

class KeyboardPointer {
 public:
  // Screen widths a second: the full deflection of a drag (40 % of the width) in about 0.7 s.
  static constexpr float kDragSpeed = 0.6f;
  // The share of the width from the press at which a drag is taken up again.
  static constexpr float kRegrip = 0.42f;

  void Press(SteerKey key);
  void Release(SteerKey key);
  // Space or Enter: a tap at the next Update's tap position, if it gives one.
  void Tap() { _tapAsked = true; }
  // Whether the next Update needs a tap position (finding one walks the interface).
  bool TapAsked() const { return _tapAsked; }
  // The window lost its focus: keys held now will not be seen coming up.
  void ReleaseAll();

  // Once a frame, before the queue hands out the frame: moves the drag on by `seconds`, and
  // queues its presses, moves and releases, and an asked-for tap at `tapAt`. `mouseHeld`: the
  // mouse or a finger is down, and the keys leave the pointer alone.
  void Update(float seconds, Vec2 screen, bool mouseHeld, std::optional<Vec2> tapAt,
              PointerQueue& queue);

  // Whether the keys hold the pointer: the front end does not move it to the mouse meanwhile.
  bool Holding() const { return _dragging; }

 private:
  int Direction() const { return (_right ? 1 : 0) - (_left ? 1 : 0); }

  bool _left = false;
  bool _right = false;
  bool _tapAsked = false;
  bool _dragging = false;
  Vec2 _start{0.0f};
  Vec2 _at{0.0f};
};

}  // namespace engine
