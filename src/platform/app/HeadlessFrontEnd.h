#pragma once
// The front end without a window: frames of a fixed length, the pointer from a script, and the
// game's log on standard output. Tests, bots and CI run the game this way.

#include "platform/app/FrontEndOptions.h"

namespace engine {

// Runs the game from scene 0 of the scene list; returns the process exit code: 0, 1 when the
// boot scene or a scene the game asked for could not be loaded, 2 for a bad script.
int RunHeadless(const FrontEndOptions& options);

}  // namespace engine
