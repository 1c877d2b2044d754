#pragma once
#include <cstdint>

// The moments of a level, in the order a level passes through them.
enum class GameState : std::int32_t {
  MainMenu = 0,
  Gameplay = 1,
  PrepareBossFight = 2,
  BossFight = 3,
  Finish = 4,
};

const char* ToString(GameState state);
