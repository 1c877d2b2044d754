#pragma once
// The one finger (or mouse), the screen size and its safe area, as the front end reports them
// at the start of every frame.

#include "platform/math/Math.h"

namespace engine {

// x, y of the lower-left corner, then width and height, in pixels, origin at the bottom left.
struct PixelRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

struct PointerState {
  bool down = false;      // went down this frame
  bool held = false;      // is down now
  bool released = false;  // went up this frame
  Vec2 position{0.0f};    // pixels, origin at the bottom left
};

class Input {
 public:
  bool PointerDown() const { return _pointer.down; }
  bool PointerHeld() const { return _pointer.held; }
  bool PointerReleased() const { return _pointer.released; }
  Vec2 PointerPosition() const { return _pointer.position; }
  const PointerState& Pointer() const { return _pointer; }

  int ScreenWidth() const { return _screenWidth; }
  int ScreenHeight() const { return _screenHeight; }
  // The part of the screen not covered by notches or rounded corners.
  const PixelRect& SafeArea() const { return _safeArea; }

  // Front ends only.
  void SetPointer(const PointerState& pointer) { _pointer = pointer; }
  void SetScreen(int width, int height, const PixelRect& safeArea) {
    _screenWidth = width;
    _screenHeight = height;
    _safeArea = safeArea;
  }

 private:
  PointerState _pointer;
  int _screenWidth = 1080;
  int _screenHeight = 1920;
  PixelRect _safeArea{0, 0, 1080, 1920};
};

}  // namespace engine
