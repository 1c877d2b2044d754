/*
 * Checks the game's state machine from outside: which state each call leads to, what its event's
 * subscribers see, what reaches analytics and how play time is counted. The fixture installs a
 * recording sink for the length of a test and builds the managers on demand, a test that needs
 * reports or timing adding a level manager as well. A watcher component subscribes to the events
 * and notes the state at the moment each one arrives, which fixes the order of event and state
 * change.
 */
#include "core/GameStatesManager.h"

#include "core/LevelManager.h"
#include "platform/analytics/Analytics.h"
#include "support/Journal.h"

using namespace engine;

namespace {

// Records the state each event's subscribers see.
struct Watcher : Component {
  std::vector<std::string> seen;
  void Note(const char* event) {
    // The state is read while the event is being raised, so an entry such as "start@MainMenu"
    // proves that the state had not yet changed.
    seen.push_back(std::string(event) + "@" + ToString(GameStatesManager::Instance->State()));
  }
  void StartLevel() { Note("start"); }
  void Prepare() { Note("prepare"); }
  void Fight() { Note("fight"); }
  void PostFight(float) { Note("post"); }
  void Victory(float) { Note("victory"); }
  void Defeat(float) { Note("defeat"); }
};

class GameStates : public test::EngineTest {
 protected:
  GameStates() { Analytics::SetSink(&reports); }
  // The sink is a plain pointer to a member of this fixture, so it is cleared here, before that
  // member is destroyed.
  ~GameStates() override { Analytics::SetSink(nullptr); }

  GameStatesManager& MakeManager() {
    return engine.CreateObject("Manager").AddComponent<GameStatesManager>();
  }
  // A level manager in a test launch at a fixed level, held disabled so that it loads nothing.
  void MakeLevelManager(int testLevel) {
    const std::string level = std::to_string(testLevel);
    // A failed ASSERT returns from this helper only; the calling test would carry on without a
    // level manager.
    ASSERT_TRUE(engine.LoadSceneFromText(
        R"({"objects": [{"name": "Levels", "components": [{"type": "LevelManager",
            "enabled": false, "_level": )" +
            level + R"(, "_currentTestLevel": )" + level + "}]}]}",
        "levels"));
  }

  RecordingAnalytics reports;
};

TEST_F(GameStates, SubscribersSeeThePreviousStateAndTheStartIsReportedAfterwards) {
  MakeLevelManager(3);
  GameStatesManager& manager = MakeManager();
  auto& watcher = engine.CreateObject("Watcher").AddComponent<Watcher>();
  manager.OnStartLevel.Subscribe(&watcher, &Watcher::StartLevel);
  manager.OnVictory.Subscribe(&watcher, &Watcher::Victory);

  EXPECT_EQ(manager.State(), GameState::MainMenu);
  manager.CallLevelStart();
  EXPECT_EQ(manager.State(), GameState::Gameplay);
  ASSERT_EQ(reports.Starts().size(), 1u);
  EXPECT_EQ(reports.Starts()[0].levelId, "level_3");
  EXPECT_TRUE(reports.Starts()[0].measureFrameRate);

  manager.CallPrepareBossFight();
  EXPECT_EQ(manager.State(), GameState::PrepareBossFight);
  manager.CallBossFight();
  EXPECT_EQ(manager.State(), GameState::BossFight);
  manager.CallPostBossFight(0.6f);
  EXPECT_EQ(manager.State(), GameState::Finish);
  EXPECT_TRUE(reports.Ends().empty()) << "the win is reported only at the victory";
  // Saving comes before the victory on purpose: the end report must still name level 3 after
  // progress has been saved.
  LevelManager::Instance->SaveProgress();  // as the won duel does
  manager.CallVictory(1.0f);
  ASSERT_EQ(reports.Ends().size(), 1u);
  EXPECT_EQ(reports.Ends()[0].result, 0);
  EXPECT_EQ(reports.Ends()[0].levelId, "level_3") << "the level played, not the next one";
  // The two entries pair with the checks above: the start was seen in MainMenu although the state
  // is Gameplay after the call, and the victory in Finish.
  EXPECT_EQ(watcher.seen, (std::vector<std::string>{"start@MainMenu", "victory@Finish"}));
}

// Each operation that changes the state raises its event first: its subscribers see the state
// before it.
TEST_F(GameStates, EveryOperationRaisesItsEventBeforeItSetsItsState) {
  GameStatesManager& manager = MakeManager();
  auto& watcher = engine.CreateObject("Watcher").AddComponent<Watcher>();
  manager.OnPrepareBossFight.Subscribe(&watcher, &Watcher::Prepare);
  manager.OnStartBossFight.Subscribe(&watcher, &Watcher::Fight);
  manager.OnPostBossFight.Subscribe(&watcher, &Watcher::PostFight);
  manager.OnDefeat.Subscribe(&watcher, &Watcher::Defeat);
  manager.CallLevelStart();
  manager.CallPrepareBossFight();
  manager.CallBossFight();
  manager.CallPostBossFight(0.6f);
  manager.CallDefeat(1.0f);
  // Each entry holds the state left by the call before it. The level start has no subscriber here,
  // so the first entry is the preparation, seen in Gameplay.
  EXPECT_EQ(watcher.seen, (std::vector<std::string>{"prepare@Gameplay", "fight@PrepareBossFight",
                                                    "post@BossFight", "defeat@Finish"}));
}

// Frames before the start count nothing: the timer's first step, inside the start, adds no
// frame time.
TEST_F(GameStates, PlayTimeCountsNoFrameBeforeTheStart) {
  MakeLevelManager(1);
  GameStatesManager& manager = MakeManager();
  Frames(3, 0.0625f);
  manager.CallLevelStart();
  EXPECT_EQ(manager.GameplayTime(), 0.0f);
  Frames(4, 0.0625f);
  // Four frames of 0.0625 s make 0.25 s. Both are exact in binary, so the floats can be compared
  // for equality.
  EXPECT_EQ(manager.GameplayTime(), 0.25f);
}

TEST_F(GameStates, PlayTimeCountsFromTheFrameAfterTheStartAndIsTruncated) {
  MakeLevelManager(1);
  GameStatesManager& manager = MakeManager();
  manager.CallLevelStart();
  manager.SendRestartLevelData();
  EXPECT_EQ(reports.Ends().back().playTimeSeconds, 0) << "a restart before any frame";
  EXPECT_EQ(reports.Ends().back().result, 2);
  EXPECT_EQ(manager.State(), GameState::Gameplay) << "a restart report leaves the state";

  manager.CallLevelStart();  // a second start begins timing again; the time is never reset
  // 599 frames of 0.1 s add up to about 59.9 s. The tenth is not exact in binary, hence the
  // tolerance below. The report must give 59, where rounding would give 60.
  for (int i = 0; i < 599; ++i) engine.RunFrame(0.1f);
  EXPECT_NEAR(manager.GameplayTime(), 59.9f, 1e-3f);
  manager.CallDefeat(1.0f);
  EXPECT_EQ(reports.Ends().back().result, 1);
  EXPECT_EQ(reports.Ends().back().playTimeSeconds, 59);
  EXPECT_EQ(reports.Ends().back().levelId, "level_1");
  // One more frame would bring the time to about 60 s if the timer were still running.
  engine.RunFrame(0.1f);
  EXPECT_NEAR(manager.GameplayTime(), 59.9f, 1e-3f) << "the end report stops the timer";
}

// No level manager is made here, so the state must move on its own while the clock stays at zero
// and both report lists stay empty.
TEST_F(GameStates, WithoutALevelManagerTheStatesChangeButNothingIsTimedOrReported) {
  GameStatesManager& manager = MakeManager();
  manager.CallLevelStart();  // no subscribers either
  EXPECT_EQ(manager.State(), GameState::Gameplay);
  Frames(10);
  EXPECT_EQ(manager.GameplayTime(), 0.0f);
  manager.CallDefeat(1.0f);
  manager.SendRestartLevelData();
  EXPECT_TRUE(reports.Starts().empty());
  EXPECT_TRUE(reports.Ends().empty());
  EXPECT_EQ(GameStatesManager::Instance.Get(), &manager);
}

// The level start puts the state at Gameplay first, so that a call which wrongly changed it would
// show.
TEST_F(GameStates, OperationsWithoutAStateChange) {
  GameStatesManager& manager = MakeManager();
  manager.CallLevelStart();
  manager.CallFinalSegment();
  manager.CallFightTap();
  manager.CallBossAbsorb();
  EXPECT_EQ(manager.State(), GameState::Gameplay);
}

}  // namespace
