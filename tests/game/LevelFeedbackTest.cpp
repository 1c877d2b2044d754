// The first level played as a player wins it, watched for what the player sees and feels of the
// gains: every rise of the upgrade level shows the "UPGRADE!" ribbon and punches the camera, and
// the swallowed pieces and the duel's taps tick the vibration, never more than ten times a
// second. The road's progress bar fills smoothly from the start to the arena.

#include <vector>

#include "boss/BossController.h"
#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Image.h"
#include "player/UpgradeManager.h"
#include "support/Journal.h"
#include "support/LevelRun.h"
#include "ui/RoadProgressBar.h"

using namespace engine;

namespace {

// One call to the motor, stamped with the engine's clock, so the gaps are measured in game time
// rather than real time.
struct Buzz {
  double at;
  std::vector<int> pattern;
};

TEST(LevelFeedback, RisesShowTheRibbonAndTicksStayWithinTenASecond) {
  test::RegisterTestComponents();
  Engine engine{EngineSettings{GAME_DATA_DIR, 1}};
  std::vector<Buzz> buzzes;
  // A recorder stands in for the motor. The pattern arrives as a pointer and a count and is
  // copied, because the ticks are sorted out only after the run.
  Haptics::Of(engine).SetMotor([&](const int* pattern, int count) {
    buzzes.push_back({engine.GetTime().Now(), std::vector<int>(pattern, pattern + count)});
  });
  test::LevelRun run(engine, "tools/scripts/duel.txt");
  std::string error;
  ASSERT_TRUE(run.Start(error)) << error;

  int rises = 0;
  int risesSeen = 0;
  int level = 0;
  int duelTicks = 0;
  while (run.FrameNumber() < 40 * 60) {
    // Taken before the frame runs, so growth afterwards means this very frame buzzed. A duel frame
    // counts once, however many buzzes it adds.
    const std::size_t buzzesBefore = buzzes.size();
    run.Frame();
    const GameStatesManager* states = GameStatesManager::Instance.Get();
    const UpgradeManager* upgrades = engine.FindComponent<UpgradeManager>();
    if (states == nullptr || upgrades == nullptr) continue;
    if (states->State() == GameState::BossFight && buzzes.size() > buzzesBefore) ++duelTicks;
    if (states->State() == GameState::Finish) break;
    // The level is compared with the one after the previous frame, so a jump of two levels within
    // one frame is a single rise. Both animations must already be playing at the end of that same
    // frame for the rise to count as seen.
    if (upgrades->UpgradeLevel() > level) {
      ++rises;
      Scene& scene = engine.ActiveScene();
      const bool ribbon = scene.Find("Canvas/Safe Frame/Upgrade Banner")
                              ->GetComponent<AnimationController>()
                              ->CurrentState() == "Show";
      const bool punch = scene.Find("Camera Rig/Axis/Camera Mount/Main Camera")
                             ->GetComponent<AnimationController>()
                             ->CurrentState() == "Upgrade Punch";
      if (ribbon && punch) ++risesSeen;
    }
    level = upgrades->UpgradeLevel();
  }
  EXPECT_GE(rises, 3);
  EXPECT_EQ(risesSeen, rises) << "every rise shows the ribbon and punches the camera";
  // The fully upgraded machine's duel lasts under two seconds here: about eight taps.
  EXPECT_GE(duelTicks, 6) << "the duel's taps are felt";

  int ticks = 0;
  for (std::size_t i = 0; i < buzzes.size(); ++i) {
    // Only the one-entry pattern 12 is a tick; buzzes of other patterns are passed over here.
    if (buzzes[i].pattern != std::vector<int>{12}) continue;
    ++ticks;
    // The gap runs from the buzz just before, whatever its pattern, so a tick close behind a
    // longer buzz fails too. The first buzz has nothing before it, and the 1e-6 absorbs rounding
    // in the clock's sums.
    if (i > 0) {
      EXPECT_GE(buzzes[i].at - buzzes[i - 1].at, 0.1 - 1e-6) << "tick " << i << " came too soon";
    }
  }
  EXPECT_GE(ticks, 20) << "the swallowed pieces are felt";
}

TEST(LevelFeedback, TheRoadBarFillsSmoothlyFromTheStartToTheArena) {
  test::RegisterTestComponents();
  Engine engine{EngineSettings{GAME_DATA_DIR, 1}};
  test::LevelRun run(engine);
  std::string error;
  ASSERT_TRUE(run.Start(error)) << error;
  float last = 0;
  float biggestStep = 0;
  // Stays below zero if no frame of play is seen, which fails the arrival check at the end.
  float atArrival = -1;
  bool shownInPlay = true;
  while (run.FrameNumber() < 40 * 60) {
    run.Frame();
    const GameStatesManager* states = GameStatesManager::Instance.Get();
    if (states == nullptr) continue;
    Scene& scene = engine.ActiveScene();
    const SceneObject& bar = *scene.Find("Canvas/Safe Frame/Road Bar");
    const float progress = bar.GetComponent<RoadProgressBar>()->Progress();
    if (states->State() == GameState::Gameplay) {
      EXPECT_GE(progress, last) << "frame " << run.FrameNumber();
      // The first step is measured from 0, so a bar that opened at 0.02 would fail the limit of
      // 0.01.
      biggestStep = std::max(biggestStep, progress - last);
      // Overwritten in each frame of play, so it ends as the progress of the last one before the
      // duel's phases.
      atArrival = progress;
      shownInPlay =
          shownInPlay && bar.GetComponent<AnimationController>()->CurrentState() == "Shown";
      last = progress;
    }
    // Checked once, in the first duel frame seen: by then the bar has left, and its badge carries
    // the icon of this level's boss.
    if (states->State() == GameState::BossFight) {
      EXPECT_EQ(bar.GetComponent<AnimationController>()->CurrentState(), "Gone");
      const std::string& icon =
          scene.Find("Road/Final Segment/Arena/Boss")->GetComponent<BossController>()->Icon();
      EXPECT_EQ(scene.Find("Canvas/Safe Frame/Road Bar/Badge")->GetComponent<Image>()->GetPicture(),
                icon);
      break;
    }
  }
  EXPECT_TRUE(shownInPlay);
  EXPECT_GT(atArrival, 0.95f) << "nearly full as the machine reaches the arena";
  // Steps under 0.01 also mean that passing 0.95 takes more than 95 frames of play.
  EXPECT_LT(biggestStep, 0.01f) << "no jump where the time gives way to the distance";
}

}  // namespace
