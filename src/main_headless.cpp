// The game without a window: see platform/app/HeadlessFrontEnd.h; with --autoplay the game's
// own player (bot/Autoplayer.h) plays it.

#include "GameComponents.h"
#include "GameName.h"
#include "bot/Autoplayer.h"
#include "bot/GameReplay.h"
#include "platform/app/HeadlessFrontEnd.h"

namespace {

int RunWithOwnPlayer(const engine::FrontEndOptions& options) {
  return engine::RunHeadless(options, bot::MakeAutoplayer, bot::MakeGameReplay);
}

}  // namespace

int main(int argc, char** argv) {
  return engine::RunFromCommandLine(engine::FrontEndKind::Headless, argc, argv, kGameName,
                                    GAME_DATA_DIR, RegisterGameComponents, RunWithOwnPlayer);
}
