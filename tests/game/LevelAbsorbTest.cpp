// Every level played headless as a player would, the finger sweeping the machine across the
// road: the title leaves as the level starts, what the ray touches breaks apart and flies
// into it, the points rise and the machine climbs the upgrade ladder before the road ends, and
// a swallowed mine explodes, shakes the machine and costs points.

#include <set>

#include "absorb/AbsorbRay.h"
#include "absorb/AbsorbablePart.h"
#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/engine/Engine.h"
#include "player/UpgradeManager.h"
#include "support/Journal.h"
#include "support/LevelRun.h"

using namespace engine;

namespace {

// Far past any level's road: a level still on its road then is stuck.
constexpr int kStuckFrames = 120 * 60;

TEST(LevelAbsorb, ASweptRoadIsSwallowedPieceByPieceAndAMineCostsPointsAndShakes) {
  test::RegisterTestComponents();
  for (int trial = 0; trial < test::LevelSceneCount() * 2; ++trial) {
    const int levelNumber = 1 + trial / 2;
    const std::uint32_t seed = trial % 2 == 0 ? 1u : 99u;
    SCOPED_TRACE("level " + std::to_string(levelNumber) + ", seed " + std::to_string(seed));
    Engine engine(EngineSettings{GAME_DATA_DIR, seed});
    test::LevelRun run(engine);
    run.SetLevel(levelNumber);
    std::string error;
    ASSERT_TRUE(run.Start(error)) << error;
    run.Frames(31);
    ASSERT_EQ(GameStatesManager::Instance->State(), GameState::Gameplay) << "the tap started it";
    const SceneObject& title = *engine.ActiveScene().Find("Canvas/Safe Frame/Level Text");
    EXPECT_TRUE(title.ActiveSelf()) << "the level's title shrinks away from where it stood";
    run.Frames(30);
    EXPECT_FALSE(title.ActiveSelf()) << "and is gone half a second into the level";
    auto& upgrades = *engine.FindComponent<UpgradeManager>();
    auto& hit = *engine.ActiveScene()
                     .Find("Player/Suspension/Body/Model/Hit")
                     ->GetComponent<AnimationController>();
    const SceneObject& final = *engine.ActiveScene().Find("Final Segment");
    AbsorbRay& ray = *AbsorbRay::Instance;

    std::set<const AbsorbablePart*> taken;
    int levelAtTheEnd = -1;
    int hits = 0;
    int costlyHits = 0;
    std::int32_t level = upgrades.UpgradeLevel();
    float points = upgrades.CurrentPoints();
    std::string_view hitState = hit.CurrentState();
    const GameStatesManager& states = *GameStatesManager::Instance;
    // The level time, the final segment and the way to the arena.
    while (states.State() == GameState::Gameplay && run.FrameNumber() < kStuckFrames) {
      run.Frame();
      for (const Ref<AbsorbablePart>& part : ray.AbsorbingParts()) taken.insert(part.Get());
      if (levelAtTheEnd < 0 && final.ActiveInHierarchy()) levelAtTheEnd = upgrades.UpgradeLevel();
      // A hit starts the machine's hit animation; the mine's damage comes off in the same pass.
      if (hit.CurrentState() != hitState && hit.CurrentState() != "Rest") {
        const bool hadPoints = level > 0 || points > 0;
        hits += hadPoints ? 1 : 0;
        if (hadPoints && (upgrades.UpgradeLevel() < level || upgrades.CurrentPoints() < points)) {
          ++costlyHits;
        }
      }
      hitState = hit.CurrentState();
      level = upgrades.UpgradeLevel();
      points = upgrades.CurrentPoints();
    }

    ASSERT_NE(states.State(), GameState::Gameplay) << "the road ended at the arena";
    EXPECT_GT(taken.size(), 60u) << "pieces flew into the ray";
    EXPECT_GE(levelAtTheEnd, 2) << "the upgrade level when the final segment appeared";
    EXPECT_GT(hits, 0) << "a mine was swallowed";
    EXPECT_EQ(costlyHits, hits) << "every hit cost what the machine had";
  }
}

}  // namespace
