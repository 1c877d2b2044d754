// The whole game headless, played by its own player through the pointer: boot, level, end
// screen, next level or the same one again, with the progress kept across launches.

#include <gtest/gtest.h>

#include <fstream>

#include "core/LevelManager.h"
#include "platform/random/Random.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Text.h"
#include "support/AutoplayRun.h"
#include "support/DataFolder.h"
#include "support/Journal.h"

using namespace engine;
using test::InState;
using test::Manager;

namespace {

class WholeGame : public ::testing::Test {
 protected:
  WholeGame() { test::RegisterTestComponents(); }

  std::unique_ptr<Engine> Launch(std::uint32_t seed = 7) {
    return std::make_unique<Engine>(EngineSettings{GAME_DATA_DIR, seed},
                                    std::make_unique<FilePreferences>(preferencesFile));
  }
  static std::string LevelText(Engine& engine) {
    return engine.ActiveScene()
        .Find("Canvas/Safe Frame/Level Text")
        ->GetComponent<Text>()
        ->GetText();
  }

  test::DataFolder folder;
  const std::filesystem::path preferencesFile = folder.Root() / "preferences.json";
};

// Level 1 won through its duel: the level number moves on, and the next-level button loads the
// scene of level 2.
TEST_F(WholeGame, AWonDuelAdvancesTheLevelAndTheNextLevelButtonLoadsItsScene) {
  std::unique_ptr<Engine> engine = Launch();
  const std::filesystem::path reportFile = folder.Root() / "report.jsonl";
  test::AutoplayRun run(*engine, AutoplayMode::Win, 2, reportFile);
  ASSERT_TRUE(run.Boot());
  const auto& records = run.Player().Records();
  ASSERT_TRUE(run.PlayUntil([&] { return !records.empty(); }, 90)) << "the level came to its end";
  EXPECT_TRUE(records[0].won);
  EXPECT_EQ(records[0].level, 1);
  EXPECT_EQ(records[0].scene, 1);
  EXPECT_EQ(engine->GetPreferences().GetInt(LevelManager::LevelKey), 2);

  GameStatesManager* won = Manager();
  ASSERT_TRUE(run.PlayUntil([&] { return Manager() != won; }, 3)) << "next level pressed";
  EXPECT_EQ(engine->ActiveSceneIndex(), engine->SceneCount() > 2 ? 2 : 1);
  run.Play(0.1f);
  EXPECT_EQ(LevelText(*engine), "LEVEL 2");
  EXPECT_TRUE(InState(GameState::MainMenu));
  std::ifstream report(reportFile);
  std::string line;
  ASSERT_TRUE(std::getline(report, line));
  EXPECT_EQ(line, bot::ToJsonLine(records[0]));
}

// The last level scene lost in its duel: the level number stays, and play again reloads it.
TEST_F(WholeGame, ALostDuelKeepsTheLevelAndPlayAgainReloadsIt) {
  std::unique_ptr<Engine> engine = Launch();
  ASSERT_TRUE(engine->LoadSceneList());
  const int lastLevel = engine->SceneCount() - 1;
  engine->GetPreferences().SetInt(LevelManager::LevelKey, lastLevel);
  test::AutoplayRun run(*engine, AutoplayMode::Lose, 2);
  ASSERT_TRUE(run.Boot());
  const auto& records = run.Player().Records();
  ASSERT_TRUE(run.PlayUntil([&] { return !records.empty(); }, 90)) << "the level came to its end";
  EXPECT_FALSE(records[0].won);
  EXPECT_EQ(records[0].scene, lastLevel);
  EXPECT_EQ(engine->GetPreferences().GetInt(LevelManager::LevelKey), lastLevel);

  GameStatesManager* lost = Manager();
  ASSERT_TRUE(run.PlayUntil([&] { return Manager() != lost; }, 3)) << "play again pressed";
  EXPECT_EQ(engine->ActiveSceneIndex(), lastLevel);
  EXPECT_TRUE(InState(GameState::MainMenu));
}

// Past the last level scene a level plays a scene drawn with the level's own seed, the same one
// at every launch.
TEST_F(WholeGame, AfterTheLastLevelSceneTheNextLevelPlaysItsSeededDraw) {
  std::unique_ptr<Engine> engine = Launch();
  ASSERT_TRUE(engine->LoadSceneList());
  const int scenes = engine->SceneCount();
  const int lastLevel = scenes - 1;
  engine->GetPreferences().SetInt(LevelManager::LevelKey, lastLevel);
  test::AutoplayRun run(*engine, AutoplayMode::Win, 2);
  ASSERT_TRUE(run.Boot());
  ASSERT_TRUE(run.PlayUntil([] { return InState(GameState::Gameplay); }, 2));
  EXPECT_EQ(engine->ActiveSceneIndex(), lastLevel);
  GameStatesManager* won = Manager();
  won->CallPostBossFight(0.6f);
  LevelManager::Instance->SaveProgress();
  won->CallVictory(1.0f);
  ASSERT_TRUE(run.PlayUntil([&] { return Manager() != won; }, 4));

  Random draw;
  draw.Seed(1);  // the first level past the last scene
  const int drawn = draw.Range(1, scenes);
  EXPECT_EQ(engine->ActiveSceneIndex(), drawn);
  run.Play(0.1f);
  EXPECT_EQ(LevelText(*engine), "LEVEL " + std::to_string(scenes));

  engine.reset();
  engine = Launch(99);
  ASSERT_TRUE(test::AutoplayRun(*engine, AutoplayMode::Idle, 1).Boot());
  engine->RunFrame(test::AutoplayRun::kFrame);
  EXPECT_EQ(engine->ActiveSceneIndex(), drawn) << "another launch, another seed: the same scene";
}

}  // namespace
