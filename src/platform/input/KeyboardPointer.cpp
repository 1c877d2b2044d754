#include "platform/input/KeyboardPointer.h"

#include <cmath>

namespace engine {

namespace {

// Low on the middle of the screen, away from the corners' buttons.
Vec2 DragStart(Vec2 screen) {
  return {screen.x * 0.5f, screen.y * 0.3f};
}

}  // namespace

void KeyboardPointer::Press(SteerKey key) {
  (key == SteerKey::Left ? _left : _right) = true;
}

void KeyboardPointer::Release(SteerKey key) {
  (key == SteerKey::Left ? _left : _right) = false;
}

void KeyboardPointer::ReleaseAll() {
  _left = _right = false;
  _tapAsked = false;
}

void KeyboardPointer::Update(float seconds, Vec2 screen, bool mouseHeld, std::optional<Vec2> tapAt,
                             PointerQueue& queue) {
  if (_dragging && (Direction() == 0 || mouseHeld)) {
    queue.Release();
    _dragging = false;
  }
  if (mouseHeld) {
    _tapAsked = false;
    return;
  }
  if (_tapAsked) {
    _tapAsked = false;
    if (tapAt && !_dragging) {
      queue.MoveTo(*tapAt);
      queue.Press();
      queue.Release();
      return;
    }
  }
  const int direction = Direction();
  if (direction == 0) return;
  if (!_dragging) {
    _start = _at = DragStart(screen);
    _dragging = true;
    queue.MoveTo(_at);
    queue.Press();
    return;
  }
  _at.x += static_cast<float>(direction) * kDragSpeed * screen.x * seconds;
  if (std::abs(_at.x - _start.x) > kRegrip * screen.x) {
    // Lifted and put down again: the next press takes the machine's place as its base.
    queue.Release();
    _at = _start;
    queue.MoveTo(_at);
    queue.Press();
    return;
  }
  queue.MoveTo(_at);
}

}  // namespace engine
