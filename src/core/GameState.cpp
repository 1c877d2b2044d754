/*
 * Gives each level state its name as text, for the log; a value outside the enum gives "?".
 */
#include "core/GameState.h"

const char* ToString(GameState state) {
  switch (state) {
    case GameState::MainMenu:
      return "MainMenu";
    case GameState::Gameplay:
      return "Gameplay";
    case GameState::PrepareBossFight:
      return "PrepareBossFight";
    case GameState::BossFight:
      return "BossFight";
    case GameState::Finish:
      return "Finish";
  }
  return "?";
}
