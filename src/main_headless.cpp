// The game without a window: see platform/app/HeadlessFrontEnd.h.

#include "core/GameComponents.h"
#include "platform/app/HeadlessFrontEnd.h"

int main(int argc, char** argv) {
  return engine::RunFromCommandLine(engine::FrontEndKind::Headless, argc, argv, GAME_DATA_DIR,
                                    RegisterGameComponents, engine::RunHeadless);
}
