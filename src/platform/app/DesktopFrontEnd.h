#pragma once
// The desktop front end: the game in a window, the mouse as the one finger; or, with
// --screenshot, a fixed number of frames drawn offscreen (no display needed) and the last one
// written as a PNG.

#include "platform/app/FrontEndOptions.h"
#include "platform/math/Math.h"

namespace engine {

// Runs the game from scene 0 of the scene list, in a window or for a screenshot; returns the
// process exit code. Without a display for the window it says so and returns 1; when a scene
// the game asks for cannot be loaded, the window (or the screenshot) shows why and the exit
// code is 1.
int RunDesktop(const FrontEndOptions& options);

// The mouse cursor, in window units from the top left, as framebuffer pixels from the bottom
// left.
Vec2 MouseToPixels(Vec2 cursor, Vec2 windowSize, Vec2 framebufferSize);

}  // namespace engine
