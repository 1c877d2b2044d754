/*
 * Checks how the level manager picks, shows and stores the current level across launches. A launch
 * writes a boot scene and numbered level scenes to a test data folder, starts an engine on it and
 * lets the manager load the level, while the manager itself lives on in the persistent scene.
 * Tests may set the stored number first, and then compare the active scene, the visible text and
 * the stored number. The launch mode is 0 for a normal launch, a positive level for a test launch,
 * and -1 for one that resets the store.
 */
#include "core/LevelManager.h"

#include <limits>

#include "core/LevelNumber.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "support/DataFolder.h"
#include "support/Journal.h"

using namespace engine;

namespace {

// A boot scene with the level manager and `levelScenes` level scenes, each showing its number.
class LevelProgression : public ::testing::Test {
 protected:
  LevelProgression() { test::RegisterTestComponents(); }

  void Launch(int levelScenes, int launchMode) {
    std::string list = R"({"scenes": ["boot.json")";
    // With two level scenes the list is boot.json, level1.json, level2.json, so the boot scene has
    // index 0 and a level's scene index equals its number.
    for (int i = 1; i <= levelScenes; ++i) {
      list += ", \"level" + std::to_string(i) + ".json\"";
      data.Write("scenes/level" + std::to_string(i) + ".json",
                 R"({"objects": [
        {"name": "Level )" +
                     std::to_string(i) + R"(", "components": [{"type": "Text", "_text": "LEVEL ?"},
         {"type": "LevelNumber", "_text": "Level )" +
                     std::to_string(i) + R"("}]}]})");
    }
    data.Write("scenes/scenes.json", list + "]}");
    data.Write("scenes/boot.json", R"({"objects": [{"name": "Levels", "components": [
      {"type": "LevelManager", "_level": )" +
                                       std::to_string(launchMode) + "}]}]}");
    // The engine takes over the preferences, so a test that launches again calls Store first to
    // supply new ones.
    engine = std::make_unique<Engine>(EngineSettings{data.Root(), 99}, std::move(preferences));
    ASSERT_TRUE(engine->LoadSceneList());
    ASSERT_TRUE(engine->LoadSceneNow(0));
    Frame();  // the level manager's first frame loads the level at the end of the frame
  }

  void Frame() {
    engine->RunFrame(1.0f / 60.0f);
    engine->RunFrame(1.0f / 60.0f);  // the level scene's first frame
  }

  std::string LevelText() { return engine->FindComponent<Text>()->GetText(); }

  void Store(int level) {
    auto store = std::make_unique<MemoryPreferences>();
    store->SetInt(LevelManager::LevelKey, level);
    preferences = std::move(store);
  }
  Preferences& Stored() { return engine->GetPreferences(); }

  test::DataFolder data;
  std::unique_ptr<Preferences> preferences = std::make_unique<MemoryPreferences>();
  std::unique_ptr<Engine> engine;
};

TEST_F(LevelProgression, FirstLaunchPlaysLevelOneAndShowsIt) {
  Launch(5, 0);
  EXPECT_EQ(engine->ActiveSceneIndex(), 1);
  EXPECT_EQ(LevelText(), "LEVEL 1");
  EXPECT_FALSE(Stored().HasKey("CurrentLevel")) << "nothing is written before a win";
  EXPECT_EQ(engine->PersistentScene().Roots().size(), 1u) << "the manager survives the load";
  EXPECT_TRUE(LevelManager::Instance);
}

TEST_F(LevelProgression, WinningAdvancesStoresAndLoadsTheNextLevel) {
  Launch(5, 0);
  LevelManager::Instance->SaveProgress();
  EXPECT_EQ(Stored().GetInt("CurrentLevel"), 2);
  LevelManager::Instance->LoadLevel();
  Frame();
  EXPECT_EQ(engine->ActiveSceneIndex(), 2);
  EXPECT_EQ(LevelText(), "LEVEL 2");
}

TEST_F(LevelProgression, LevelsPastTheLastSceneMapToTheSameSeededSceneEveryTime) {
  struct Case {
    int levelScenes;
    int level;
  };
  // Levels up to the scene count play their own scene; 6, 7 and 40 have none and map into 1 to 5,
  // and with a single level scene only index 1 is possible. Each case launches twice to compare
  // the results.
  for (const Case& c : {Case{5, 5}, Case{5, 6}, Case{5, 7}, Case{5, 40}, Case{1, 2}, Case{1, 9}}) {
    int first = -1;
    for (int attempt = 0; attempt < 2; ++attempt) {
      Store(c.level);
      Launch(c.levelScenes, 0);
      const int index = engine->ActiveSceneIndex();
      EXPECT_GE(index, 1);
      EXPECT_LE(index, c.levelScenes);
      if (c.level <= c.levelScenes) {
        EXPECT_EQ(index, c.level);
      }
      if (attempt == 1) {
        EXPECT_EQ(index, first) << "level " << c.level;
      }
      first = index;
      EXPECT_EQ(LevelText(), "LEVEL " + std::to_string(c.level));
    }
  }
}

TEST_F(LevelProgression, TheSceneDrawReseedsTheGamesRandomSource) {
  Store(7);  // six scenes: level 7 seeds with 2
  Launch(5, 0);
  Random expected(0);
  expected.Seed(2);
  // The upper bound is exclusive, so this draws a scene from 1 to 5. Repeating the manager's draw
  // leaves both generators at the same point.
  expected.Range(1, 6);
  EXPECT_EQ(engine->GetRandom().Range(0, 1000000), expected.Range(0, 1000000));
}

TEST_F(LevelProgression, ATestLaunchPlaysItsLevelAndNeverWrites) {
  Store(2);
  Launch(5, 3);
  EXPECT_TRUE(LevelManager::Instance->IsTestLaunch());
  EXPECT_EQ(engine->ActiveSceneIndex(), 3);
  LevelManager::Instance->SaveProgress();
  // Progress moves on from 3 to 4 in memory, while the stored 2 stays as it was.
  EXPECT_EQ(LevelManager::Instance->CurrentLevel(), 4);
  EXPECT_EQ(Stored().GetInt("CurrentLevel"), 2);
}

TEST_F(LevelProgression, AResettingLaunchWritesLevelOneAtEveryLoadButPlaysOn) {
  Store(9);
  Launch(5, -1);
  // The manager reads 9 before the store is overwritten with 1, and from then on the level in
  // memory decides what is played.
  EXPECT_EQ(LevelManager::Instance->CurrentLevel(), 9);
  EXPECT_EQ(Stored().GetInt("CurrentLevel"), 1);
  LevelManager::Instance->SaveProgress();
  EXPECT_EQ(Stored().GetInt("CurrentLevel"), 10);
  LevelManager::Instance->LoadLevel();
  EXPECT_EQ(Stored().GetInt("CurrentLevel"), 1);
  Frame();
  EXPECT_EQ(LevelText(), "LEVEL 10");
}

TEST_F(LevelProgression, TheLargestLevelNumberIsTheLastOneAndIsPlayedAgain) {
  constexpr std::int32_t kLast = std::numeric_limits<std::int32_t>::max();
  for (const std::int32_t launchMode : {0, kLast}) {  // a normal launch, a test of that level
    Store(kLast);
    Launch(5, launchMode);
    LogCapture log;
    LevelManager::Instance->SaveProgress();
    // One more would overflow the 32-bit number, so the level stays put.
    EXPECT_EQ(LevelManager::Instance->CurrentLevel(), kLast) << launchMode;
    EXPECT_EQ(Stored().GetInt("CurrentLevel"), kLast) << launchMode;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "level 2147483647 is the last")) << launchMode;
    LevelManager::Instance->LoadLevel();
    Frame();
    EXPECT_EQ(LevelText(), "LEVEL 2147483647") << launchMode;
  }
}

TEST_F(LevelProgression, WithoutASceneListEvenTheLargestLevelIsOnlyReported) {
  Store(std::numeric_limits<std::int32_t>::max());
  // No scene list is loaded, so there is no scene for any level to map to.
  engine = std::make_unique<Engine>(EngineSettings{data.Root(), 99}, std::move(preferences));
  ASSERT_TRUE(engine->LoadSceneFromText(
      R"({"objects": [{"name": "Levels", "components": [{"type": "LevelManager"}]}]})", "boot"));
  LogCapture log;
  Frame();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the scene list has 0 scenes"));
}

TEST_F(LevelProgression, AStoredNumberBelowOneIsReportedAndPlaysLevelOne) {
  // The capture starts before the launch because the stored number is checked while the manager
  // starts up.
  LogCapture log;
  Store(0);
  Launch(5, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"CurrentLevel\" holds 0"));
  EXPECT_EQ(engine->ActiveSceneIndex(), 1);
}

TEST_F(LevelProgression, ALevelSceneStartedByItselfKeepsItsText) {
  Launch(5, 0);
  // The manager's object has moved to the persistent scene, so that scene is reached through the
  // object; the frame that follows completes the removal.
  engine->Destroy(*LevelManager::Instance->Object().GetScene()->Roots().front());
  engine->RunFrame(0.1f);
  ASSERT_FALSE(LevelManager::Instance);
  engine->LoadSceneNow(2);
  engine->RunFrame(0.1f);
  // The level number component found no manager to ask, so the placeholder from the scene file
  // remains.
  EXPECT_EQ(LevelText(), "LEVEL ?");
}

}  // namespace
