// The game on the desktop: see platform/app/DesktopFrontEnd.h.

#include "core/GameComponents.h"
#include "core/GameName.h"
#include "platform/app/DesktopFrontEnd.h"

int main(int argc, char** argv) {
  return engine::RunFromCommandLine(engine::FrontEndKind::Desktop, argc, argv, kGameName,
                                    GAME_DATA_DIR, RegisterGameComponents, engine::RunDesktop);
}
