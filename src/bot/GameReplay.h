#pragma once
// What a replay needs of this game: the level number, the play-again request a level scene takes
// over from the one before, the state checked each second (the machine's position, the upgrade
// points, the duel's balance and the game state) and the level's report line.

#include <cstddef>
#include <memory>

#include "bot/LevelWatch.h"
#include "platform/app/ReplayGame.h"

namespace bot {

class GameReplay final : public engine::ReplayGame {
 public:
  explicit GameReplay(engine::Engine& engine) : _engine(engine), _watch(engine) {}

  int Level() const override;
  engine::ReplayValues Carried() const override;
  bool Carry(const std::string& name, std::int32_t value) override;
  std::string Digest() const override;
  std::string Watch() override;

 private:
  engine::Engine& _engine;
  LevelWatch _watch;
  std::size_t _reported = 0;
};

// The game's part of a replay, for the front ends.
std::unique_ptr<engine::ReplayGame> MakeGameReplay(engine::Engine& engine);

}  // namespace bot
