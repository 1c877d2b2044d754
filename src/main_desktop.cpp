// The game on the desktop: see platform/app/DesktopFrontEnd.h.

#include "GameComponents.h"
#include "GameName.h"
#include "platform/app/DesktopFrontEnd.h"

int main(int argc, char** argv) {
  return engine::RunFromCommandLine(engine::FrontEndKind::Desktop, argc, argv, kGameName,
                                    GAME_DATA_DIR, RegisterGameComponents, engine::RunDesktop);
}
