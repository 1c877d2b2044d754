// Draws the first level's end screens offscreen, as a player sees them, and writes PNGs:
//
//   ./build/release/tools/end_screens victory docs/screenshot-victory.png [SECONDS]
//   ./build/release/tools/end_screens defeat docs/screenshot-defeat.png [SECONDS]
//   ./build/release/tools/end_screens play OUTPUT.png [SECONDS]      (no end: the level in play)
//
// The game boots as it does on a phone (progress in memory), the level is started by a tap and
// played for a few seconds, then the level's end is raised through the game states manager as
// the duel raises it, with the duel's delay; the picture is taken SECONDS (default 2.5) later.

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "OffscreenGame.h"
#include "core/GameStatesManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

using namespace engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kFrame = 1.0f / 60.0f;

void Run(Engine& engine, float seconds) {
  for (float t = 0; t < seconds; t += kFrame) engine.RunFrame(kFrame);
}

void Tap(Engine& engine, Vec2 at) {
  engine.GetInput().SetPointer({true, true, false, at});
  engine.RunFrame(kFrame);
  engine.GetInput().SetPointer({false, false, true, at});
  engine.RunFrame(kFrame);
  engine.GetInput().SetPointer({false, false, false, at});
}

}  // namespace

int main(int argc, char** argv) {
  const std::string ending = argc > 1 ? argv[1] : "";
  if ((argc != 3 && argc != 4) || (ending != "victory" && ending != "defeat" && ending != "play")) {
    std::fprintf(stderr, "usage: %s victory|defeat|play OUTPUT.png [SECONDS]\n", argv[0]);
    return 2;
  }
  const float after = argc == 4 ? std::strtof(argv[3], nullptr) : 2.5f;
  std::optional<OffscreenGame> game = StartOffscreenGame(kWidth, kHeight);
  if (!game) return 1;
  Engine* engine = game->engine.get();
  if (!engine->LoadSceneList() || !engine->LoadSceneNow(0)) return 1;
  Run(*engine, 0.5f);
  Tap(*engine, Vec2(kWidth / 2.0f, kHeight / 2.0f));
  Run(*engine, 4.0f);
  GameStatesManager* manager = GameStatesManager::Instance.Get();
  if (manager == nullptr) return 1;
  if (ending == "victory") {
    manager->CallVictory(1.0f);
  } else if (ending == "defeat") {
    manager->CallDefeat(1.0f);
  }
  Run(*engine, after - kFrame);
  std::string error;
  if (!WritePng(game->DrawFrame(kFrame), argv[2], error)) {
    Log::Error(error);
    return 1;
  }
  Log::Info(ending + " screen written to " + argv[2]);
  return 0;
}
