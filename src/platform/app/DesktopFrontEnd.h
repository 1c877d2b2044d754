#pragma once
// The desktop front end: the game in a window, the mouse as the one finger; or, with
// --screenshot, a fixed number of frames drawn offscreen (no display needed) and the last one
// written as a PNG.

#include "platform/app/FrontEndOptions.h"
#include "platform/app/ReplayPlayer.h"
#include "platform/input/PointerQueue.h"
#include "platform/math/Math.h"

namespace engine {

// Runs the game from scene 0 of the scene list, in a window or for a screenshot; returns the
// process exit code. Without a display for the window it says so and returns 1; when a scene
// the game asks for cannot be loaded, the window (or the screenshot) shows why and the exit
// code is 1. SIGINT or SIGTERM close the window after the frame under way, as closing it does,
// with the exit code 128 + the signal's number. `makeReplayGame` is what --record and --replay
// need of the game.
int RunDesktop(const FrontEndOptions& options, const MakeReplayGame& makeReplayGame = {});

// The mouse cursor, in window units from the top left, as framebuffer pixels from the bottom
// left.
Vec2 MouseToPixels(Vec2 cursor, Vec2 windowSize, Vec2 framebufferSize);

// The mouse as the one finger, fed by the window's callbacks in the order a poll delivers them:
// a move is taken in when it comes, so a press lands where the cursor was when it was pressed,
// also when the move that took it there came in the same poll (as a touch screen sends them).
class MouseFinger {
 public:
  // The window in screen units and its framebuffer in pixels; the cursor keeps its place in the
  // window.
  void SetWindow(Vec2 windowSize, Vec2 framebufferSize);
  // The cursor, in window units from the top left.
  void CursorMoved(Vec2 cursor);
  void ButtonChanged(bool pressed);
  // While another hand holds the pointer (keyboard play), the cursor's moves are only noted.
  void SetFollowing(bool following) { _following = following; }

  // The queue the frames come from, which keyboard play feeds too.
  PointerQueue& Queue() { return _queue; }
  PointerState NextFrame() { return _queue.NextFrame(); }

 private:
  PointerQueue _queue;
  bool _following = true;
  Vec2 _cursor{0.0f};
  Vec2 _windowSize{1.0f};
  Vec2 _framebufferSize{1.0f};
};

}  // namespace engine
