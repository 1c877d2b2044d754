#pragma once
// Plays replays (Replay.h) again: each level of a file from a fresh engine, booted with the
// level's stored values and seed and set, when its scene is built, where the recorded game stood.
// It notes each level's report as the recorded run did, and checks the game's state once a
// second against the recorded digests.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/Engine.h"

namespace engine {

class GraphicsContext;
class ReplayGame;

struct ReplayRun {
  std::filesystem::path file;
  std::filesystem::path dataDir;
  bool check = false;                           // logs every digest, and fails on a difference
  std::optional<int> frames;                    // stops after this many frames in all
  std::optional<std::filesystem::path> report;  // appends each level's report line
};

// The engine of one replayed level, with what the front end adds to it (its renderer).
using MakeReplayEngine =
    std::function<std::unique_ptr<Engine>(const EngineSettings&, std::unique_ptr<Preferences>)>;
using MakeReplayGame = std::function<std::unique_ptr<ReplayGame>(Engine&)>;

// Returns the exit code: 0; 1 when a level cannot be played, or, with `check`, when a digest or
// a report differs from the recorded one; 2 for a file that cannot be read, is no replay or
// comes from another version of the game. Frames are drawn into the context when one is given.
int PlayReplays(const ReplayRun& run, const MakeReplayEngine& makeEngine,
                const MakeReplayGame& makeGame, GraphicsContext* context = nullptr);

}  // namespace engine
