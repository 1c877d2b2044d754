// The game in a phone's browser: see platform/app/web/WebFrontEnd.h.

#include <string>

#include "GameComponents.h"
#include "GameName.h"
#include "bot/GameReplay.h"
#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "platform/app/web/WebFrontEnd.h"

namespace {

// What the browser tests may read of the game: nothing they could change it with.
std::string DescribeState() {
  std::string state = "{";
  if (GameStatesManager::Instance) {
    state += "\"state\": \"" + std::string(ToString(GameStatesManager::Instance->State())) + "\"";
  }
  if (LevelManager::Instance) {
    state += std::string(state.size() > 1 ? ", " : "") +
             "\"level\": " + std::to_string(LevelManager::Instance->CurrentLevel());
  }
  return state + "}";
}

}  // namespace

int main() {
  RegisterGameComponents();
  engine::WebOptions options;
  options.gameName = kGameName;
  options.describeState = DescribeState;
  options.makeReplayGame = bot::MakeGameReplay;
  return engine::StartWeb(std::move(options)) ? 0 : 1;
}
