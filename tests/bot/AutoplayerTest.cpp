// The game's own player on the real game, headless: it starts the level with a tap, steers with
// a held finger, taps the duel, and presses the end screens' buttons where they show. The
// level's end is raised here through the game states manager, as the duel raises it.

#include "bot/Autoplayer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/LevelManager.h"
#include "player/PlayerMovementController.h"
#include "support/AutoplayRun.h"
#include "support/DataFolder.h"
#include "support/Journal.h"

using namespace engine;
using test::InState;
using test::Manager;

namespace {

int StoredLevel(Engine& engine) {
  return engine.GetPreferences().GetInt(LevelManager::LevelKey, -1);
}

TEST(Autoplay, StartsSteersAndPressesTheEndScreensButtonsUntilItsLevelsArePlayed) {
  test::RegisterTestComponents();
  test::DataFolder folder;
  Engine engine(EngineSettings{GAME_DATA_DIR, 7});
  const std::filesystem::path reportFile = folder.Root() / "report.jsonl";
  test::AutoplayRun run(engine, AutoplayMode::Win, 3, reportFile);
  ASSERT_TRUE(run.Boot());
  ASSERT_TRUE(run.PlayUntil([] { return InState(GameState::Gameplay); }, 2))
      << "a tap on the tap image started the level";
  const auto& machine = *engine.FindComponent<PlayerMovementController>();
  ASSERT_TRUE(run.PlayUntil([&] { return std::abs(machine.Object().Position().x) > 1; }, 5))
      << "the held finger steered the machine";

  // A won duel: the next-level button loads level 2.
  GameStatesManager* won = Manager();
  won->CallPostBossFight(0.6f);
  LevelManager::Instance->SaveProgress();
  won->CallVictory(1.0f);
  ASSERT_TRUE(run.PlayUntil([&] { return Manager() != won; }, 4)) << "next level pressed";
  EXPECT_EQ(engine.ActiveSceneIndex(), 2);
  EXPECT_EQ(StoredLevel(engine), 2);

  // A lost one, twice: play again reloads it, and once the levels are played the player stops.
  const int level2Scene = engine.ActiveSceneIndex();
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_TRUE(run.PlayUntil([] { return InState(GameState::Gameplay); }, 2));
    GameStatesManager* lost = Manager();
    lost->CallDefeat(1.0f);
    const bool left = run.PlayUntil([&] { return Manager() != lost; }, 4);
    EXPECT_EQ(left, attempt == 0) << "play again pressed only while levels remain";
    EXPECT_EQ(engine.ActiveSceneIndex(), level2Scene);
  }
  EXPECT_TRUE(run.Player().Finished());
  EXPECT_EQ(StoredLevel(engine), 2);

  const std::vector<bot::LevelRecord>& records = run.Player().Records();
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

class TapCounter final : public Component {
 public:
  void Count() { ++taps; }
  int taps = 0;
};

// In the duel every tap on the tap image is a fight tap: `win` taps five times a second unless
// told another rate, which `idle` taps at too when told; `lose` never taps, nor `idle` untold.
TEST(Autoplay, TapsTheDuelAtItsRateOnlyWhenItTaps) {
  test::RegisterTestComponents();
  Engine engine(EngineSettings{GAME_DATA_DIR, 7});
  const struct {
    AutoplayMode mode;
    std::optional<float> rate;
    int taps;  // in four seconds
  } cases[] = {{AutoplayMode::Win, {}, 20}, {AutoplayMode::Win, 3.5f, 14},
               {AutoplayMode::Win, 8, 32},  {AutoplayMode::Idle, 3, 12},
               {AutoplayMode::Idle, {}, 0}, {AutoplayMode::Lose, {}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("rate " + std::to_string(c.rate.value_or(0)));
    test::AutoplayRun run(engine, c.mode, 1, {}, c.rate);
    ASSERT_TRUE(run.Boot());
    ASSERT_TRUE(run.PlayUntil([] { return InState(GameState::Gameplay); }, 2));
    TapCounter& counter = engine.CreateObject("Counter").AddComponent<TapCounter>();
    Manager()->OnFightTap.Subscribe(&counter, &TapCounter::Count);
    Manager()->CallPrepareBossFight();
    Manager()->CallBossFight();
    run.Play(4);
    EXPECT_NEAR(counter.taps, c.taps, 1);
  }
}

// The report times the duel from its start to its decision, as the game decides it.
TEST(Autoplay, ReportsHowLongTheDuelTook) {
  test::RegisterTestComponents();
  Engine engine(EngineSettings{GAME_DATA_DIR, 7});
  test::AutoplayRun run(engine, AutoplayMode::Lose, 1);
  ASSERT_TRUE(run.Boot());
  ASSERT_TRUE(run.PlayUntil([] { return InState(GameState::Gameplay); }, 2));
  Manager()->CallPrepareBossFight();
  run.Play(1);
  Manager()->CallBossFight();
  run.Play(2.5f);
  Manager()->CallDefeat(1.0f);
  ASSERT_TRUE(run.PlayUntil([&] { return run.Player().Finished(); }, 5));
  const bot::LevelRecord& record = run.Player().Records().front();
  EXPECT_NEAR(record.duel, 2.5, 0.05);
  EXPECT_GT(record.road, 0.0);
  EXPECT_LT(record.road, record.seconds);
}

TEST(LevelReport, OneJsonLineALevelAndAnUnwritableFileIsNamed) {
  bot::LevelRecord record{3, 2, true, 31.46, 17.23, 11.44, 3.06, 4, 187, 2};
  EXPECT_EQ(bot::ToJsonLine(record),
            R"({"level":3,"scene":2,"result":"win","seconds":31.5,"road":17.2,"top":11.4,)"
            R"("duel":3.1,"upgrade":4,"pieces":187,"hits":2})");
  record.topAt = record.duel = -1;
  EXPECT_NE(bot::ToJsonLine(record).find(R"("top":null,"duel":null,)"), std::string::npos)
      << "moments that never came";
  test::DataFolder folder;
  std::string error;
  EXPECT_FALSE(bot::ReportFile(folder.Root() / "no/such/folder/r.jsonl").Open(error));
  EXPECT_NE(error.find("--report: cannot write to"), std::string::npos) << error;
  EXPECT_NE(error.find("no/such/folder/r.jsonl"), std::string::npos) << error;
}

}  // namespace
