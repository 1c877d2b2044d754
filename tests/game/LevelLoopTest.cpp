// The whole game headless, from the boot scene through a level's end to the next level, with the
// progress kept across launches and the end screens' buttons pressed through the pointer as a
// player presses them. Most tests raise the level's end through the game states manager as the
// duel raises it; one has the game's own player play a level through to its end.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/AutoplayRun.h"
#include "support/DataFolder.h"
#include "support/Journal.h"
#include "ui/RestartButton.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LevelLoop : public ::testing::Test {
 protected:
  LevelLoop() {
    test::RegisterTestComponents();
    Analytics::SetSink(&reports);
    Launch();
  }
  ~LevelLoop() override { Analytics::SetSink(nullptr); }

  // Starts the game as a player does, with the progress kept in the folder's file.
  void Launch(std::uint32_t seed = 7) {
    engine.reset();
    engine = std::make_unique<Engine>(EngineSettings{GAME_DATA_DIR, seed},
                                      std::make_unique<FilePreferences>(preferencesFile));
    ASSERT_TRUE(engine->LoadSceneList());
    ASSERT_TRUE(engine->LoadSceneNow(0));
    Run(0.2f);
    ASSERT_EQ(State(), GameState::MainMenu);
  }

  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) engine->RunFrame(kFrame);
  }
  void Tap(Vec2 at) {
    engine->GetInput().SetPointer({true, true, false, at});
    engine->RunFrame(kFrame);
    engine->GetInput().SetPointer({false, false, true, at});
    engine->RunFrame(kFrame);
    engine->GetInput().SetPointer({false, false, false, at});
  }
  // A point of the screen where the pointer reaches the object, if there is one.
  std::optional<Vec2> PointOn(const std::string& path) {
    const SceneObject* object = engine->ActiveScene().Find(path);
    for (float y = 10; y < 1920; y += 20) {
      for (float x = 10; x < 1080; x += 20) {
        if (object != nullptr && UiSystem::Of(*engine).ElementAt({x, y}) == object) {
          return Vec2(x, y);
        }
      }
    }
    return std::nullopt;
  }
  void Press(const std::string& button) {
    const std::optional<Vec2> at = PointOn("Canvas/Screens/" + button);
    ASSERT_TRUE(at) << button << " is not on the screen";
    Tap(*at);
  }
  void StartLevel() {
    Tap({540, 1100});
    ASSERT_EQ(State(), GameState::Gameplay);
  }

  GameStatesManager& Manager() { return *GameStatesManager::Instance; }
  GameState State() { return Manager().State(); }
  int StoredLevel() { return engine->GetPreferences().GetInt(LevelManager::LevelKey, -1); }
  std::string LevelText() {
    return engine->ActiveScene()
        .Find("Canvas/Safe Frame/Level Text")
        ->GetComponent<Text>()
        ->GetText();
  }
  // The duel's win: the level number advances, then the machine drives to the absorb point and
  // the ray's final absorbing ends in the victory.
  void WinDuel() {
    const std::size_t ends = reports.Ends().size();
    Manager().CallPostBossFight(0.6f);
    LevelManager::Instance->SaveProgress();
    for (float t = 0; t < 5.0f && reports.Ends().size() == ends; t += kFrame) Run(kFrame);
    ASSERT_EQ(reports.Ends().size(), ends + 1) << "the victory came";
  }

  test::DataFolder folder;
  const std::filesystem::path preferencesFile = folder.Root() / "preferences.json";
  RecordingAnalytics reports;
  std::unique_ptr<Engine> engine;
};

TEST_F(LevelLoop, AVictorysButtonLoadsTheNextLevelWhichARelaunchKeeps) {
  StartLevel();
  Run(1.0f);
  WinDuel();
  EXPECT_FALSE(PointOn("Canvas/Screens/Next Button")) << "not before the victory's delay";
  Run(1.0f);
  GameStatesManager* won = &Manager();
  Press("Next Button");

  EXPECT_EQ(engine->ActiveSceneIndex(), 2);
  EXPECT_NE(&Manager(), won) << "a fresh scene";
  EXPECT_EQ(State(), GameState::MainMenu);
  EXPECT_EQ(StoredLevel(), 2);
  Run(0.1f);
  EXPECT_EQ(LevelText(), "LEVEL 2");
  ASSERT_EQ(reports.Ends().size(), 1u);
  EXPECT_EQ(reports.Ends()[0].levelId, "level_1")
      << "the level that was won, though the duel saved the next one before the report";
  EXPECT_EQ(reports.Ends()[0].result, 0);

  Launch();
  EXPECT_EQ(engine->ActiveSceneIndex(), 2);
  EXPECT_EQ(LevelText(), "LEVEL 2");
}

// The game's own player plays level 1 from its menu through the duel it wins and on to level 2,
// and its report names the level it played.
TEST_F(LevelLoop, TheGamesOwnPlayerWinsLevel1AndGoesOnToLevel2) {
  const std::filesystem::path reportFile = folder.Root() / "report.jsonl";
  test::AutoplayRun run(*engine, AutoplayMode::Win, 2, reportFile);
  const auto& records = run.Player().Records();
  ASSERT_TRUE(run.PlayUntil([&] { return !records.empty(); }, 90)) << "the level came to its end";
  EXPECT_TRUE(records[0].won);
  EXPECT_EQ(records[0].level, 1);
  EXPECT_EQ(records[0].scene, 1);
  std::ifstream report(reportFile);
  std::string line;
  ASSERT_TRUE(std::getline(report, line));
  EXPECT_EQ(line, bot::ToJsonLine(records[0]));

  GameStatesManager* won = &Manager();
  ASSERT_TRUE(run.PlayUntil([&] { return test::Manager() != won; }, 3)) << "next level pressed";
  run.Play(0.1f);
  EXPECT_EQ(LevelText(), "LEVEL 2");
  EXPECT_EQ(State(), GameState::MainMenu);
}

// Past the last level scene a level plays a scene drawn with the level's own seed, the same one
// at every launch.
TEST_F(LevelLoop, AfterTheLastLevelSceneTheNextLevelPlaysItsSeededDraw) {
  const int scenes = engine->SceneCount();
  const int lastLevel = scenes - 1;
  engine->GetPreferences().SetInt(LevelManager::LevelKey, lastLevel);
  Launch();
  EXPECT_EQ(engine->ActiveSceneIndex(), lastLevel);
  StartLevel();
  WinDuel();
  Run(1.5f);
  Press("Next Button");

  Random draw;
  draw.Seed(1);  // the first level past the last scene
  const int drawn = draw.Range(1, scenes);
  EXPECT_EQ(engine->ActiveSceneIndex(), drawn);
  Run(0.1f);
  EXPECT_EQ(LevelText(), "LEVEL " + std::to_string(scenes));

  Launch(99);
  EXPECT_EQ(engine->ActiveSceneIndex(), drawn) << "another launch, another seed: the same scene";
}

// Play again puts the player back on the road in one tap: the level is loaded fresh and starts
// by itself, with its start reported as a tap would report it.
TEST_F(LevelLoop, ADefeatKeepsTheLevelAndPlayAgainStartsItAgain) {
  StartLevel();
  Run(1.0f);
  Manager().CallDefeat(1.0f);
  Run(1.5f);
  EXPECT_FALSE(PointOn("Canvas/Screens/Next Button"));
  GameStatesManager* lost = &Manager();
  Press("Play Again Button");
  EXPECT_EQ(engine->ActiveSceneIndex(), 1);
  EXPECT_NE(&Manager(), lost);
  EXPECT_EQ(StoredLevel(), -1) << "nothing was stored";
  Run(0.1f);
  EXPECT_EQ(State(), GameState::Gameplay) << "started without a tap";
  EXPECT_EQ(LevelText(), "LEVEL 1");
  ASSERT_EQ(reports.Starts().size(), 2u);
  EXPECT_EQ(reports.Starts()[1].levelId, "level_1");
  ASSERT_EQ(reports.Ends().size(), 1u);
  EXPECT_EQ(reports.Ends()[0].result, 1);

  // Only that load starts by itself: the restart button's reload waits for the tap.
  Run(0.5f);
  Press("Restart Button");
  Run(0.1f);
  EXPECT_EQ(State(), GameState::MainMenu);
}

TEST_F(LevelLoop, TheRestartButtonReportsAManualRestartAndReloadsTheLevel) {
  EXPECT_FALSE(PointOn("Canvas/Screens/Restart Button")) << "it waits off the screen";
  StartLevel();
  Run(2.5f);
  GameStatesManager* playing = &Manager();
  Press("Restart Button");
  EXPECT_NE(&Manager(), playing);
  EXPECT_EQ(engine->ActiveSceneIndex(), 1);
  EXPECT_EQ(State(), GameState::MainMenu);
  EXPECT_EQ(Manager().GameplayTime(), 0.0f);
  ASSERT_EQ(reports.Ends().size(), 1u);
  EXPECT_EQ(reports.Ends()[0].levelId, "level_1");
  EXPECT_EQ(reports.Ends()[0].result, 2);
  EXPECT_EQ(reports.Ends()[0].playTimeSeconds, 2);
  EXPECT_EQ(StoredLevel(), -1);
}

// Once the duel is won the level number has moved on: a restart then would replay the won
// level as the next one and skip a level. The button leaves, and a late press does nothing.
TEST_F(LevelLoop, NoRestartOnceTheDuelIsWon) {
  StartLevel();
  Run(0.5f);
  const std::optional<Vec2> restart = PointOn("Canvas/Screens/Restart Button");
  ASSERT_TRUE(restart);
  Manager().CallPostBossFight(0.6f);
  LevelManager::Instance->SaveProgress();
  engine->ActiveScene()
      .Find("Canvas/Screens/Restart Button")
      ->GetComponent<RestartButton>()
      ->RestartLevel();  // a press in the frame the duel is won
  Run(0.5f);
  EXPECT_FALSE(PointOn("Canvas/Screens/Restart Button")) << "it has slid away";
  Tap(*restart);
  EXPECT_EQ(State(), GameState::Finish) << "the level was not reloaded";
  EXPECT_TRUE(reports.Ends().empty());
  Manager().CallVictory(1.0f);
  Run(1.5f);
  Press("Next Button");
  EXPECT_EQ(StoredLevel(), 2);
  Run(0.1f);
  EXPECT_EQ(LevelText(), "LEVEL 2");
}

// Taps that come fast: on the next-level button twice in a row (the second reaches the next
// scene's first frames) and on the restart button twice; neither skips a level nor hangs one.
TEST_F(LevelLoop, DoubleTapsOnTheButtonsDoNoHarm) {
  StartLevel();
  WinDuel();
  Run(1.5f);
  const std::optional<Vec2> next = PointOn("Canvas/Screens/Next Button");
  ASSERT_TRUE(next);
  Tap(*next);
  Tap(*next);
  EXPECT_EQ(StoredLevel(), 2) << "one level on, not two";
  EXPECT_EQ(reports.Ends().size(), 1u);

  Run(1.0f);
  if (State() == GameState::MainMenu) StartLevel();  // the second tap may have started it
  Run(1.0f);
  const std::optional<Vec2> restart = PointOn("Canvas/Screens/Restart Button");
  ASSERT_TRUE(restart);
  Tap(*restart);
  Tap(*restart);
  ASSERT_EQ(reports.Ends().size(), 2u) << "one restart reported";
  EXPECT_EQ(reports.Ends()[1].result, 2);
  EXPECT_EQ(StoredLevel(), 2);
  Run(1.0f);
  EXPECT_NE(State(), GameState::Finish);
  EXPECT_EQ(LevelText(), "LEVEL 2");
}

}  // namespace
