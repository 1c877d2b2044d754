// The first level played headless from the start tap to its end, through the boss fight. Tapped
// five times a second in the duel, the fully upgraded machine wins soon: the bar slides in and out,
// the beams meet, the boss bursts into its pieces, the machine drives to the absorb point, the
// ray swallows the boss from the top down and the victory is reported with the next level
// stored. Without a tap the duel is lost: the machine is blown up, the defeat is reported and
// the level is kept.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "absorb/AbsorbRay.h"
#include "absorb/AbsorbablePart.h"
#include "boss/BossAbsorbManager.h"
#include "boss/BossController.h"
#include "boss/BossFightSegment.h"
#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/anim/AnimationController.h"
#include "platform/log/Log.h"
#include "platform/render/LineRenderer.h"
#include "platform/storage/Preferences.h"
#include "support/Journal.h"
#include "support/LevelRun.h"

using namespace engine;

namespace {

// What a run went through, frame by frame.
struct Fight {
  int prepared = -1;  // frames at which each phase began
  int duel = -1;
  int decided = -1;
  int absorbing = -1;    // the first boss piece in the ray
  int ended = -1;        // the level's end report
  int endScreen = -1;    // the end screen's button switched on
  float burstApart = 0;  // how far the boss's pieces stand from their places a moment after
  std::size_t mostPlayerBeams = 0;
  std::size_t bossPiecesSeen = 0;
  bool barShownInTheDuel = true;
  bool piecesLeftTopDown = true;  // no piece was taken while a higher one still stood
};

// The end screen's button is on the screen, popped in, this soon after the duel is decided.
constexpr float kEndScreenWithin = 2.5f;
constexpr float kButtonPopIn = 0.25f;
// A moment after the burst, before the machine has reached the boss.
constexpr int kBurstFrames = 20;

float SecondsToEndScreen(const Fight& fight) {
  return static_cast<float>(fight.endScreen - fight.decided) / 60 + kButtonPopIn;
}

class LevelBossFight : public ::testing::Test {
 protected:
  LevelBossFight() {
    test::RegisterTestComponents();
    Analytics::SetSink(&reports);
  }
  ~LevelBossFight() override { Analytics::SetSink(nullptr); }

  Fight Play(const std::string& script, int frames) {
    test::LevelRun run(engine, script);
    std::string error;
    EXPECT_TRUE(run.Start(error)) << error;
    Fight fight;
    std::vector<LineRenderer*> beams;
    while (run.FrameNumber() < frames && fight.endScreen < 0) {
      run.Frame();
      GameStatesManager* states = GameStatesManager::Instance.Get();
      if (states == nullptr) continue;
      const int frame = run.FrameNumber();
      const GameState state = states->State();
      if (fight.prepared < 0 && state == GameState::PrepareBossFight) fight.prepared = frame;
      if (fight.duel < 0 && state == GameState::BossFight) fight.duel = frame;
      if (fight.decided < 0 && state == GameState::Finish) fight.decided = frame;
      if (fight.ended < 0 && !reports.Ends().empty()) fight.ended = frame;
      Scene& scene = engine.ActiveScene();
      if (fight.endScreen < 0 && (scene.Find("Canvas/Screens/Next Button")->ActiveSelf() ||
                                  scene.Find("Canvas/Screens/Play Again Button")->ActiveSelf())) {
        fight.endScreen = frame;
      }
      if (state == GameState::BossFight) {
        beams.clear();
        scene.Find("Player")->GetComponentsInChildren(beams);
        fight.mostPlayerBeams =
            std::max(fight.mostPlayerBeams,
                     static_cast<std::size_t>(std::count_if(
                         beams.begin(), beams.end(), [](auto* beam) { return beam->Visible(); })));
        fight.barShownInTheDuel =
            fight.barShownInTheDuel && scene.Find("Canvas/Safe Frame/Boss Bar")
                                               ->GetComponent<AnimationController>()
                                               ->CurrentState() == "Shown";
      }
      if (fight.decided >= 0 && frame == fight.decided + kBurstFrames)
        fight.burstApart = PiecesMoved(scene);
      if (const AbsorbRay* ray = AbsorbRay::Instance.Get(); ray && fight.decided >= 0) {
        TrackAbsorption(fight, *ray, frame);
      }
    }
    return fight;
  }

  // The widest step of a boss piece from its place in the intact boss, among those still there.
  static float PiecesMoved(Scene& scene) {
    const SceneObject& shattered = *scene.Find("Road/Final Segment/Arena/Boss/Shattered");
    float widest = 0;
    for (const Ref<AbsorbablePart>& part :
         shattered.GetComponent<BossAbsorbManager>()->BossParts()) {
      const SceneObject& piece = part->Object();
      widest = std::max(widest, glm::distance(piece.LocalPosition(), part->DefaultPosition()));
    }
    return widest;
  }

  // No piece is taken while a higher one still stands, by the heights the pieces stood at.
  void TrackAbsorption(Fight& fight, const AbsorbRay& ray, int frame) {
    const SceneObject& shattered =
        *engine.ActiveScene().Find("Road/Final Segment/Arena/Boss/Shattered");
    if (standing.empty()) {
      for (std::size_t i = 0; i < shattered.ChildCount(); ++i) {
        standing[&shattered.Child(i)] = shattered.Child(i).Position().y;
      }
    }
    for (const Ref<AbsorbablePart>& part : ray.AbsorbingParts()) {
      const auto it = standing.find(&part->Object());
      if (it == standing.end() || !taken.insert(it->first).second) continue;
      if (fight.absorbing < 0) fight.absorbing = frame;
      lowestTaken = std::min(lowestTaken, it->second);
    }
    fight.bossPiecesSeen = taken.size();
    for (const Ref<AbsorbablePart>& part :
         shattered.GetComponent<BossAbsorbManager>()->BossParts()) {
      if (standing[&part->Object()] > lowestTaken + 1e-4f) fight.piecesLeftTopDown = false;
    }
  }

  std::map<const SceneObject*, float> standing;
  std::set<const SceneObject*> taken;
  float lowestTaken = 1e9f;
  RecordingAnalytics reports;
  Engine engine{EngineSettings{GAME_DATA_DIR, 1}};
};

TEST_F(LevelBossFight, TappedFiveTimesASecondTheDuelIsWonAndTheBossIsSwallowedBeforeTheVictory) {
  LogCapture log;
  const Fight fight = Play("tools/scripts/duel.txt", 60 * 60);
  ASSERT_GT(fight.prepared, 0) << "the machine reached the arena";
  EXPECT_GT(fight.duel, fight.prepared);
  ASSERT_GT(fight.decided, fight.duel);
  const float duelSeconds = static_cast<float>(fight.decided - fight.duel) / 60;
  EXPECT_GE(duelSeconds, 1.0f) << "a fight, even for a fully upgraded machine";
  EXPECT_LE(duelSeconds, 3.0f);
  EXPECT_TRUE(fight.barShownInTheDuel);
  EXPECT_GE(fight.mostPlayerBeams, 5u) << "the upgraded machine fires the beams of its parts";

  ASSERT_EQ(reports.Ends().size(), 1u);
  EXPECT_EQ(reports.Ends()[0].result, 0) << "a victory";
  EXPECT_EQ(reports.Ends()[0].levelId, "level_1");
  EXPECT_EQ(engine.GetPreferences().GetInt("CurrentLevel"), 2) << "the next level is stored";
  EXPECT_EQ(LevelManager::Instance->CurrentLevel(), 2);

  Scene& scene = engine.ActiveScene();
  const SceneObject& machine = *scene.Find("Player/Machine");
  const SceneObject& absorbPoint = *scene.Find("Road/Final Segment/Arena/Absorb Point");
  EXPECT_LT(glm::distance(machine.Position(), absorbPoint.Position()), 1.0f)
      << "the machine drove to the absorb point";
  const SceneObject& shattered = *scene.Find("Road/Final Segment/Arena/Boss/Shattered");
  EXPECT_TRUE(shattered.GetComponent<BossAbsorbManager>()->BossParts().empty())
      << "every piece of the boss was handed to the ray";
  for (std::size_t i = 0; i < shattered.ChildCount(); ++i) {
    EXPECT_FALSE(shattered.Child(i).ActiveSelf()) << shattered.Child(i).Name() << " was swallowed";
  }
  EXPECT_GT(fight.absorbing, fight.decided + kBurstFrames);
  EXPECT_GT(fight.burstApart, 0.3f) << "the burst boss flies apart rather than standing whole";
  EXPECT_EQ(fight.bossPiecesSeen, shattered.ChildCount()) << "the ray took every piece";
  EXPECT_TRUE(fight.piecesLeftTopDown) << "from the top down";
  EXPECT_GT(fight.endScreen, fight.ended);
  EXPECT_LE(SecondsToEndScreen(fight), kEndScreenWithin) << "the victory screen comes quickly";
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LevelBossFight, WithoutATapTheDuelIsLostAndTheLevelIsKept) {
  const Fight fight = Play("tools/scripts/sweep.txt", 50 * 60);
  ASSERT_GT(fight.duel, 0);
  ASSERT_GT(fight.decided, fight.duel);
  // The boss's rate r grows by g a second: r t + g t^2 / 2 reaches 0.5 at this t.
  const auto& segment =
      *engine.ActiveScene().Find("Road/Final Segment")->GetComponent<BossFightSegment>();
  const float rate = segment.CurrentTickDamage();
  const float growth = segment.TickGrowth();
  EXPECT_NEAR(static_cast<float>(fight.decided - fight.duel) / 60,
              (std::sqrt(rate * rate + growth) - rate) / growth, 0.05f)
      << "the boss's growing tick alone brings the balance from 0.5 to 0";
  EXPECT_LE(SecondsToEndScreen(fight), kEndScreenWithin) << "the defeat screen comes quickly";
  ASSERT_EQ(reports.Ends().size(), 1u);
  EXPECT_EQ(reports.Ends()[0].result, 1) << "a defeat";
  EXPECT_FALSE(engine.GetPreferences().HasKey("CurrentLevel")) << "the level is kept";
  EXPECT_EQ(LevelManager::Instance->CurrentLevel(), 1);
  Scene& scene = engine.ActiveScene();
  EXPECT_FALSE(scene.Find("Player/Suspension/Body/Model")->ActiveSelf()) << "the machine blew up";
  EXPECT_TRUE(scene.Find("Road/Final Segment/Arena/Boss/Full")->ActiveSelf());
  EXPECT_EQ(
      scene.Find("Canvas/Safe Frame/Boss Bar")->GetComponent<AnimationController>()->CurrentState(),
      "Gone");
}

// In every level the boss's wake is over, and it stands at rest, when the duel opens: its guns no
// longer swing up while the beams already fire from them.
TEST(LevelBossWake, EveryBossStandsReadyWhenTheDuelOpens) {
  test::RegisterTestComponents();
  Engine engine(EngineSettings{GAME_DATA_DIR, 1});
  ASSERT_TRUE(engine.LoadSceneList());
  for (int level = 1; level <= test::LevelSceneCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(engine.LoadSceneNow(level));
    engine.RunFrame(test::LevelRun::kFrame);
    GameStatesManager::Instance->CallLevelStart();
    GameStatesManager::Instance->CallFinalSegment();  // the arena takes its place on the road
    engine.RunFrame(test::LevelRun::kFrame);
    BossFightSegment* segment = engine.FindComponent<BossFightSegment>();
    const BossController* boss = engine.FindComponent<BossController>();
    ASSERT_TRUE(segment != nullptr && boss != nullptr && boss->Animator() != nullptr);
    segment->PrepareBossFight();
    for (int frame = 0; frame < 600 && GameStatesManager::Instance->State() != GameState::BossFight;
         ++frame) {
      engine.RunFrame(test::LevelRun::kFrame);
    }
    ASSERT_EQ(GameStatesManager::Instance->State(), GameState::BossFight);
    EXPECT_EQ(boss->Animator()->CurrentState(), "Idle");
  }
}

}  // namespace
