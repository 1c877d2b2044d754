// The game on the desktop: see platform/app/DesktopFrontEnd.h.

#include <cstdio>
#include <string>
#include <vector>

#include "core/GameComponents.h"
#include "platform/app/DesktopFrontEnd.h"

int main(int argc, char** argv) {
  engine::DesktopOptions options;
  options.dataDir = GAME_DATA_DIR;
  std::string error;
  if (!engine::ParseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc), options,
                                   error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::fprintf(stderr,
                 "usage: %s [--data DIR] [--seed N] [--preferences FILE | --memory-preferences]\n"
                 "          [--size WxH] [--screenshot FILE [--frames N] [--script FILE]]\n",
                 argv[0]);
    return 2;
  }
  RegisterGameComponents();
  return engine::RunDesktop(options);
}
