// The game on the desktop: see platform/app/DesktopFrontEnd.h.

#include "GameComponents.h"
#include "GameName.h"
#include "bot/GameReplay.h"
#include "platform/app/DesktopFrontEnd.h"

namespace {

// Binds the replay factory into a function that takes only the options, the form in which main
// passes it on.
int RunWithReplays(const engine::FrontEndOptions& options) {
  return engine::RunDesktop(options, bot::MakeGameReplay);
}

}  // namespace

// Whatever RunFromCommandLine returns becomes the exit status.
int main(int argc, char** argv) {
  return engine::RunFromCommandLine(engine::FrontEndKind::Desktop, argc, argv, kGameName,
                                    GAME_DATA_DIR, RegisterGameComponents, RunWithReplays);
}
