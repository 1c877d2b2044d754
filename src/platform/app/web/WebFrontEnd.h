#pragma once
// The front end in a phone's browser: a full-page WebGL 2 canvas, the first finger (or the
// mouse) as the pointer, the safe area from the page, preferences in localStorage, the last two
// levels kept as replays. The frame
// runs on the browser's animation frames; a hidden page pauses the game, and on its return the
// game resumes without catching up.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/app/ReplayPlayer.h"

namespace engine {

struct WebOptions {
  // The game's name: the prefix of its storage keys and the page's test hook (window[gameName]).
  std::string gameName;
  std::string dataDir = "/data";
  // Unset, the page's address may name it (index.html?seed=N); else it is drawn at each launch.
  std::optional<std::uint32_t> seed;
  float maxPixelRatio = 2;  // keeps the fill rate affordable on dense screens
  // A short description of the game's state for the page's test hook (its state()), as JSON.
  std::function<std::string()> describeState;
  // What a replay needs of the game: with it the last two levels are kept as replays, which the
  // settings panel saves as a download and the test hook reads (its replays()).
  MakeReplayGame makeReplayGame;
};

// Starts the game: loads the boot scene, returns, and goes on in steps, each a task of the page's
// own (the level built, brought to life, the WebGL context once the page has warmed the GPU up,
// the first frame), then runs a frame at each of the browser's animation frames. Returns false
// when the scene list or the boot scene cannot be had; a later step that fails (no WebGL 2, a bad
// level) stops there, with its reason on the page.
bool StartWeb(WebOptions options);

}  // namespace engine
