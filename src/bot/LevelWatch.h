#pragma once
// What a level brings, noted as a player sees it, once a frame before the frame runs: when it
// starts, when the road ends and with what upgrade level, pieces and hits, how long the duel
// lasts, and which end screen comes. The game's own player notes its levels with it, and a
// replay notes the level it plays again with the same eyes, so that both report the same line.

#include <optional>
#include <vector>

#include "bot/LevelReport.h"
#include "platform/math/Math.h"
#include "platform/scene/EngineObject.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine
class GameStatesManager;
class MenusManager;
class PlayerMovementController;
class UpgradeManager;

namespace bot {

class LevelWatch {
 public:
  explicit LevelWatch(engine::Engine& engine) : _engine(engine) {}

  // Looks at the game before a frame. Returns true when a level scene has just come.
  bool Look();

  // The level under way: its record so far, and the moments a player acts on.
  const LevelRecord& Record() const { return _visit.record; }
  bool Playing() const { return _visit.playing; }
  double ArrivedAt() const { return _visit.arrivedAt; }
  double DuelStartedAt() const { return _visit.duelStartedAt; }
  // When the end screen's button first showed, -1 before; and the button, while it shows.
  double EndSeenAt() const { return _visit.endSeenAt; }
  const engine::SceneObject* EndButton() const { return _visit.endButton; }
  PlayerMovementController* Machine() const;

  // The levels finished so far, in order.
  const std::vector<LevelRecord>& Records() const { return _records; }

  // Where a press lands on the element itself, if it is on the screen and not covered.
  std::optional<engine::Vec2> PointOn(const engine::SceneObject& object) const;
  double Now() const;

 private:
  // One level scene, from its load to the press that leaves it.
  struct Visit {
    engine::Ref<GameStatesManager> manager;
    engine::Ref<PlayerMovementController> machine;
    engine::Ref<UpgradeManager> upgrades;
    engine::Ref<MenusManager> menus;  // found when the end screen is first looked for
    double arrivedAt = 0;
    double startedAt = 0;
    bool playing = false;       // the level has started
    bool roadOver = false;      // the fight is being prepared: what the road gave is counted
    double duelStartedAt = -1;  // when the duel was first seen running
    bool duelOver = false;      // its length is noted
    double endSeenAt = -1;
    const engine::SceneObject* endButton = nullptr;
    LevelRecord record;
  };

  void Arrive(GameStatesManager& manager);
  void NoteTheStart();
  void NoteTheUpgrade();
  void NoteTheRoadsEnd();
  void NoteTheDuelsEnd();
  void NoteTheEndScreen();

  engine::Engine& _engine;
  Visit _visit;
  std::vector<LevelRecord> _records;
};

}  // namespace bot
