#pragma once
// The front end without a window: frames of a fixed length, the pointer from a script or from
// the game's own player (--autoplay), and the game's log on standard output. Tests, bots and CI
// run the game this way.

#include <memory>

#include "platform/app/FrontEndOptions.h"
#include "platform/app/ReplayPlayer.h"

namespace engine {

class Engine;
class PointerSource;

// Makes the game's own player for a run with --autoplay, once the boot scene is loaded; nullptr,
// with the reason logged, when it cannot start.
using MakeAutoplayer = std::unique_ptr<PointerSource> (*)(Engine& engine,
                                                          const FrontEndOptions& options);

// Runs the game from scene 0 of the scene list; returns the process exit code: 0; 1 when the
// boot scene or a scene the game asked for could not be loaded, or when the autoplayed levels
// did not come to their end within the run's frames; 2 for a bad script or a player that
// cannot start; 128 + the signal's number when SIGINT or SIGTERM stopped it (StopSignals.h).
// `makeReplayGame` is what --record and --replay need of the game; with --replay the exit code
// is PlayReplays's.
int RunHeadless(const FrontEndOptions& options, MakeAutoplayer makeAutoplayer = nullptr,
                const MakeReplayGame& makeReplayGame = {});

}  // namespace engine
