#pragma once
// The screens the game is played on, phones upright and the desktop window upright and wide,
// for the tests that check what a player sees whole on every one of them.

#include <ostream>

namespace test {

struct PlayScreen {
  const char* label;
  int width;
  int height;
};

inline constexpr PlayScreen kPlayScreens[] = {
    {"a small phone", 320, 568}, {"a phone", 390, 844},        {"a large phone", 430, 932},
    {"the window", 540, 960},    {"a wide window", 1280, 720},
};

// A screen names the cases of a test that runs on each.
inline void PrintTo(const PlayScreen& screen, std::ostream* out) {
  *out << screen.label;
}

}  // namespace test
