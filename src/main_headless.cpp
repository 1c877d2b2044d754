// The game without a window: see platform/app/HeadlessFrontEnd.h.

#include <cstdio>
#include <string>
#include <vector>

#include "core/GameComponents.h"
#include "platform/app/HeadlessFrontEnd.h"

int main(int argc, char** argv) {
  engine::HeadlessOptions options;
  options.dataDir = GAME_DATA_DIR;
  std::string error;
  if (!engine::ParseHeadlessOptions(std::vector<std::string>(argv + 1, argv + argc), options,
                                    error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::fprintf(stderr,
                 "usage: %s [--data DIR] [--seed N] [--frame-time S] [--frames N] [--script FILE]\n"
                 "          [--preferences FILE | --memory-preferences] [--analytics-file FILE]\n"
                 "          [--screen WxH]\n",
                 argv[0]);
    return 2;
  }
  RegisterGameComponents();
  return engine::RunHeadless(options);
}
