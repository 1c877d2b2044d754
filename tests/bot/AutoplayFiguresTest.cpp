// On every level the run decides what the machine takes into the duel: the game's own player,
// never steering, ends the road with two upgrade levels at most; steering, it reaches the top
// of the ladder, in the road's second half. A few seeds a level, played to the arena's entry;
// node tools/autoplay-figures.mjs gives the figures over many.

#include <algorithm>

#include "core/GameStatesManager.h"
#include "player/UpgradeManager.h"
#include "support/AutoplayRun.h"
#include "support/Journal.h"

using namespace engine;
using test::InState;

namespace {

constexpr std::uint32_t kSeeds[] = {1, 2, 3};
constexpr float kLongestRoad = 60;

struct Road {
  int upgradeAtTheEnd = 0;
  float seconds = 0;  // from the start to the arena's entry
  float topAt = -1;   // when the machine first stood at the top of its ladder
};

Road PlayTheRoad(int scene, AutoplayMode mode, std::uint32_t seed) {
  Engine engine(EngineSettings{GAME_DATA_DIR, seed});
  test::AutoplayRun run(engine, mode, 1);
  EXPECT_TRUE(engine.LoadSceneList() && engine.LoadSceneNow(scene));
  EXPECT_TRUE(run.PlayUntil([] { return InState(GameState::Gameplay); }, 3));
  const UpgradeManager& upgrades = *engine.FindComponent<UpgradeManager>();
  Road road;
  run.PlayUntil(
      [&] {
        if (road.topAt < 0 && upgrades.UpgradeLevel() == upgrades.UpgradesCount()) {
          road.topAt = road.seconds;
        }
        road.seconds += test::AutoplayRun::kFrame;
        return !InState(GameState::Gameplay);
      },
      kLongestRoad);
  EXPECT_TRUE(InState(GameState::PrepareBossFight)) << "the machine reached the arena";
  road.upgradeAtTheEnd = upgrades.UpgradeLevel();
  return road;
}

template <class T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

TEST(AutoplayFigures, OnEveryLevelOnlyASteeredMachineReachesTheTop) {
  test::RegisterTestComponents();
  const int levels = [] {
    Engine engine(EngineSettings{GAME_DATA_DIR});
    EXPECT_TRUE(engine.LoadSceneList());
    return engine.SceneCount() - 1;
  }();
  for (int scene = 1; scene <= levels; ++scene) {
    SCOPED_TRACE("level " + std::to_string(scene));
    std::vector<int> idle;
    std::vector<float> topShare;
    for (const std::uint32_t seed : kSeeds) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      idle.push_back(PlayTheRoad(scene, AutoplayMode::Idle, seed).upgradeAtTheEnd);
      const Road steered = PlayTheRoad(scene, AutoplayMode::Win, seed);
      EXPECT_GE(steered.topAt, 0.0f) << "the steered machine reached the top";
      topShare.push_back(steered.topAt / steered.seconds);
    }
    EXPECT_LE(Median(idle), 2) << "a machine never steered";
    EXPECT_GE(Median(topShare), 0.5f) << "the top comes in the road's second half";
  }
}

}  // namespace
