// The game's own player on the real game, headless: it starts the level with a tap, steers with
// a held finger, and presses the end screens' buttons where they show. The level's end is
// raised here through the game states manager, as the duel raises it.

#include "bot/Autoplayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "platform/app/Engine.h"
#include "player/PlayerMovementController.h"
#include "support/DataFolder.h"
#include "support/Journal.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Autoplay : public ::testing::Test {
 protected:
  Autoplay() {
    test::RegisterTestComponents();
    engine.GetInput().SetScreen(1080, 1920, {0, 0, 1080, 1920});
  }

  void Boot() {
    ASSERT_TRUE(engine.LoadSceneList());
    ASSERT_TRUE(engine.LoadSceneNow(0));
  }
  void Frame(bot::Autoplayer& player) {
    engine.GetInput().SetPointer(player.NextFrame(frame++));
    engine.RunFrame(kFrame);
  }
  // Plays until the condition holds; false if it does not within the time.
  bool PlayUntil(bot::Autoplayer& player, const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      Frame(player);
    }
    return done();
  }
  GameStatesManager* Manager() { return GameStatesManager::Instance.Get(); }
  bool InState(GameState state) { return Manager() != nullptr && Manager()->State() == state; }
  int StoredLevel() { return engine.GetPreferences().GetInt(LevelManager::LevelKey, -1); }

  test::DataFolder folder;
  Engine engine{EngineSettings{GAME_DATA_DIR, 7}};
  int frame = 0;
};

TEST_F(Autoplay, StartsSteersAndPressesTheEndScreensButtonsUntilItsLevelsArePlayed) {
  Boot();
  const std::filesystem::path reportFile = folder.Root() / "report.jsonl";
  bot::Autoplayer player(engine, AutoplayMode::Win, 3, bot::ReportFile(reportFile));
  ASSERT_TRUE(PlayUntil(
      player, [&] { return InState(GameState::Gameplay); }, 2))
      << "a tap on the tap image started the level";
  const auto& machine = *engine.FindComponent<PlayerMovementController>();
  ASSERT_TRUE(PlayUntil(
      player, [&] { return std::abs(machine.Object().Position().x) > 1; }, 5))
      << "the held finger steered the machine";

  // A won duel: the next-level button loads level 2.
  GameStatesManager* won = Manager();
  won->CallPostBossFight(0.6f);
  LevelManager::Instance->SaveProgress();
  won->CallVictory(1.0f);
  ASSERT_TRUE(PlayUntil(
      player, [&] { return Manager() != won; }, 4))
      << "next level pressed";
  EXPECT_EQ(engine.ActiveSceneIndex(), engine.SceneCount() > 2 ? 2 : 1);
  EXPECT_EQ(StoredLevel(), 2);

  // A lost one, twice: play again reloads it, and once the levels are played the player stops.
  const int level2Scene = engine.ActiveSceneIndex();
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_TRUE(PlayUntil(
        player, [&] { return InState(GameState::Gameplay); }, 2));
    GameStatesManager* lost = Manager();
    lost->CallDefeat(1.0f);
    const bool left = PlayUntil(
        player, [&] { return Manager() != lost; }, 4);
    EXPECT_EQ(left, attempt == 0) << "play again pressed only while levels remain";
    EXPECT_EQ(engine.ActiveSceneIndex(), level2Scene);
  }
  EXPECT_TRUE(player.Finished());
  EXPECT_EQ(StoredLevel(), 2);

  const std::vector<bot::LevelRecord>& records = player.Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_TRUE(records[0].won);
  EXPECT_EQ(records[0].level, 1);
  EXPECT_EQ(records[0].scene, 1);
  EXPECT_GT(records[0].seconds, 1.0);
  EXPECT_GT(records[0].pieces, 0);
  for (int i : {1, 2}) {
    EXPECT_FALSE(records[i].won);
    EXPECT_EQ(records[i].level, 2);
    EXPECT_EQ(records[i].scene, level2Scene);
  }
  std::ifstream report(reportFile);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(report, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], bot::ToJsonLine(records[0]));
  EXPECT_EQ(lines[2].rfind(R"({"level":2,"scene":)", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find(R"("result":"lose")"), std::string::npos) << lines[2];
}

TEST(LevelReport, OneJsonLineALevelAndAnUnwritableFileIsNamed) {
  const bot::LevelRecord record{3, 2, true, 31.46, 4, 187, 2};
  EXPECT_EQ(bot::ToJsonLine(record),
            R"({"level":3,"scene":2,"result":"win","seconds":31.5,"upgrade":4,"pieces":187,)"
            R"("hits":2})");
  test::DataFolder folder;
  std::string error;
  EXPECT_FALSE(bot::ReportFile(folder.Root() / "no/such/folder/r.jsonl").Open(error));
  EXPECT_NE(error.find("--report: cannot write to"), std::string::npos) << error;
  EXPECT_NE(error.find("no/such/folder/r.jsonl"), std::string::npos) << error;
}

}  // namespace
