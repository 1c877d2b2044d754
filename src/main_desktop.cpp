// The game on the desktop: see platform/app/DesktopFrontEnd.h.

#include "GameComponents.h"
#include "platform/app/DesktopFrontEnd.h"

int main(int argc, char** argv) {
  return engine::RunFromCommandLine(engine::FrontEndKind::Desktop, argc, argv, GAME_DATA_DIR,
                                    RegisterGameComponents, engine::RunDesktop);
}
