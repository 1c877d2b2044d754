// Draws the boss duel of every level offscreen, as a player sees it, side by side from the first
// level to the last, and writes the picture as a PNG:
//
//   ./build/release/tools/duel_sheet docs/screenshot-duels.png [SECONDS]
//
// Each level is a fresh boot with that level stored as the player's progress, so the boot scene
// picks its scene as in play. The finger of tools/scripts/sweep.txt starts the level and sweeps
// the machine across the road until it reaches the arena, whatever the level's time; then it
// lets go and taps three times a second through the duel, a casual rate that keeps even a fully
// upgraded machine's duel going for about three seconds. The picture is taken SECONDS (default
// 1.5) into the duel.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "OffscreenGame.h"
#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/input/PointerScript.h"
#include "platform/log/Log.h"

using namespace engine;

namespace {

constexpr int kTileWidth = 540;
constexpr int kTileHeight = 960;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTapFrames = 20;                    // three taps a second
constexpr int kStuckFrames = 120 * 60;            // far past any level's arrival at its arena
const Vec2 kScriptScreen{1080, 1920};             // the screen the pointer scripts are written for
const Vec2 kTapAt{540.0f / 1080, 900.0f / 1920};  // where the duel's taps land, of the screen

GameState StateOf() {
  const GameStatesManager* states = GameStatesManager::Instance.Get();
  return states ? states->State() : GameState::MainMenu;
}

// Plays `level` to `seconds` into its duel and draws that moment; nullopt, with the reason
// logged, where it cannot.
std::optional<Picture> DrawDuel(int level, const std::vector<PointerCommand>& sweep,
                                float seconds) {
  std::optional<OffscreenGame> game = StartOffscreenGame(kTileWidth, kTileHeight);
  if (!game) return std::nullopt;
  Engine& engine = *game->engine;
  engine.GetPreferences().SetInt(LevelManager::LevelKey, level);
  if (!engine.LoadSceneList() || !engine.LoadSceneNow(0)) return std::nullopt;
  const auto frame = [&](PointerState pointer) {
    engine.GetInput().SetPointer(pointer);
    game->context->BeginFrame();
    engine.RunFrame(kFrame);
    game->context->EndFrame();
  };
  const std::string where = "level " + std::to_string(level);

  ScriptedPointer finger(sweep);
  int frameNumber = 0;
  PointerState pointer;
  while (StateOf() <= GameState::Gameplay) {
    if (frameNumber == kStuckFrames) {
      Log::Error(where + " did not reach its arena");
      return std::nullopt;
    }
    pointer = finger.NextFrame(frameNumber++);
    frame(pointer);
  }
  if (pointer.held) frame({false, false, true, pointer.position});

  const Vec2 tapAt = kTapAt * Vec2(kTileWidth, kTileHeight);
  const int duelFrames = static_cast<int>(seconds / kFrame);
  for (int duelFrame = 0; duelFrame < duelFrames;) {
    if (frameNumber++ == kStuckFrames) {
      Log::Error(where + ": its duel did not begin");
      return std::nullopt;
    }
    if (StateOf() == GameState::Finish) break;
    if (StateOf() != GameState::BossFight) {
      frame({false, false, false, tapAt});
      continue;
    }
    const int phase = duelFrame++ % kTapFrames;
    frame({phase == 0, phase == 0, phase == 1, tapAt});
  }
  if (StateOf() != GameState::BossFight) {
    Log::Error(where + ": its duel was over before " + std::to_string(seconds) + " s");
    return std::nullopt;
  }
  return game->DrawFrame(kFrame);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s OUTPUT.png [SECONDS]\n", argv[0]);
    return 2;
  }
  const float seconds = argc == 3 ? std::strtof(argv[2], nullptr) : 1.5f;
  if (!(seconds > 0.0f && seconds < 60.0f)) {
    std::fprintf(stderr, "SECONDS into the duel: more than 0 and less than 60, not %s\n", argv[2]);
    return 2;
  }
  std::vector<PointerCommand> sweep;
  std::string error;
  if (!LoadPointerScript(std::string(GAME_DATA_DIR) + "/tools/scripts/sweep.txt", sweep, error)) {
    Log::Error(error);
    return 1;
  }
  const Vec2 scale = Vec2(kTileWidth, kTileHeight) / kScriptScreen;
  for (PointerCommand& command : sweep) command.position *= scale;

  int levels = 0;
  {
    Engine list(EngineSettings{GAME_DATA_DIR, 1});
    if (!list.LoadSceneList()) return 1;
    levels = list.SceneCount() - 1;  // scene 0 boots the stored level
  }
  Picture sheet = EmptySheet(kTileWidth, kTileHeight, levels);
  for (int level = 1; level <= levels; ++level) {
    const std::optional<Picture> tile = DrawDuel(level, sweep, seconds);
    if (!tile) return 1;
    PlaceTile(sheet, *tile, level - 1);
  }
  if (!WritePng(sheet, argv[1], error)) {
    Log::Error(error);
    return 1;
  }
  Log::Info(std::string("duel sheet written to ") + argv[1]);
  return 0;
}
