// Every level's boss, whatever its shape, is swallowed whole after a won duel: the ray's sweep
// from the top down takes every piece of it before the victory. (The first level's fight is
// followed frame by frame, the order of the pieces too, by LevelBossFight.)

#include "boss/BossAbsorbManager.h"
#include "core/LevelManager.h"
#include "support/AutoplayRun.h"
#include "support/Journal.h"
#include "support/LevelRun.h"

using namespace engine;

namespace {

TEST(LevelBossAbsorption, EveryLevelsBossIsSwallowedWholeBeforeTheVictory) {
  test::RegisterTestComponents();
  for (int level = 2; level <= test::LevelSceneCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Engine engine(EngineSettings{GAME_DATA_DIR, 1});
    engine.GetPreferences().SetInt(LevelManager::LevelKey, level);
    test::AutoplayRun run(engine, AutoplayMode::Win, 1);
    ASSERT_TRUE(run.Boot());
    const auto& records = run.Player().Records();
    ASSERT_TRUE(run.PlayUntil([&] { return !records.empty(); }, 90)) << "the level came to its end";
    ASSERT_TRUE(records[0].won) << "the duel was won";
    const SceneObject& shattered =
        *engine.ActiveScene().Find("Road/Final Segment/Arena/Boss/Shattered");
    EXPECT_TRUE(shattered.GetComponent<BossAbsorbManager>()->BossParts().empty())
        << "every piece was handed to the ray";
    for (std::size_t i = 0; i < shattered.ChildCount(); ++i) {
      EXPECT_FALSE(shattered.Child(i).ActiveSelf()) << shattered.Child(i).Name() << " still stands";
    }
  }
}

}  // namespace
