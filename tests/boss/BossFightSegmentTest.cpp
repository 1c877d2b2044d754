// The duel of the final segment, on the game's own machine, arena, boss and bar: preparation
// by the entry, the balance after taps and ticks and the strict bounds that end it, the contact
// point, the damages of the upgrade level, and what a win and a loss leave behind.
//
// Frames last 1/64 s, so that balances and ticks are exact in binary.

#include <iomanip>
#include <sstream>

#include "boss/BossFightProgressBar.h"
#include "boss/BossFightSegment.h"
#include "core/GameStatesManager.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "player/UpgradeManager.h"
#include "support/DuelScene.h"
#include "support/Journal.h"

using namespace engine;

namespace {

constexpr float kTick = 1.0f / 64.0f;

// Hears how the duel ended.
struct Outcome : Component {
  // Both delays start at -1, which no event in these tests passes, so -1 means the event has not
  // been heard. That lets a test check that one outcome came and that the other did not.
  void Won(float delay) { won = delay; }
  void Lost(float delay) { lost = delay; }
  void Prepared() { ++prepared; }
  float won = -1;
  float lost = -1;
  int prepared = 0;
};

// Every digit a float needs, so that the file gives back exactly the value in the test.
std::string Damages(float tick, float tap) {
  // The result is a bare list of fields without braces or a trailing comma, so a caller can append
  // more, as the growth test does. All six levels get the same value, which makes the upgrade
  // level irrelevant to the tests that use it.
  std::ostringstream text;
  text << std::setprecision(9) << R"("_tickDamages": [)";
  for (int level = 0; level < 6; ++level) text << (level ? ", " : "") << tick;
  text << R"(], "_tapDamages": [)";
  for (int level = 0; level < 6; ++level) text << (level ? ", " : "") << tap;
  return text.str() + "]";
}

// Whether a beam is drawn: shown, and its object still active (the loser's model may be gone).
bool Drawn(const LineRenderer& beam) {
  return beam.IsActiveAndEnabled() && beam.Visible();
}

class Duel : public test::EngineTest {
 protected:
  // Subscribing comes before CallLevelStart so that no event of the level is missed. Outcome is
  // added to the scene just loaded, so a test that loads in a loop starts again from -1, -1 and 0.
  void Load(const std::string& fields = test::kDuelDamages) {
    ASSERT_TRUE(engine.LoadSceneFromText(
        R"({"objects": [{"name": "States", "components": [{"type": "GameStatesManager"}]}, )" +
            test::DuelObjects("Final Segment", fields) + "]}",
        "duel"));
    Frames(1, kTick);
    outcome = &Find("States").AddComponent<Outcome>();
    States().OnPostBossFight.Subscribe(outcome, &Outcome::Won);
    States().OnDefeat.Subscribe(outcome, &Outcome::Lost);
    States().OnPrepareBossFight.Subscribe(outcome, &Outcome::Prepared);
    States().CallLevelStart();
    Frames(1, kTick);
  }
  // Prepares the fight and waits out the pause: the duel runs from the next frame.
  void StartDuel() {
    // Calls the preparation directly, without bringing the segment up to the machine. The 64
    // frames make up the one-second pause, and on return the state is BossFight with the balance
    // still at 0.5, because no tick has been taken yet. Frame counts in the tests start from here.
    Segment().PrepareBossFight();
    Frames(64, kTick);
    ASSERT_EQ(States().State(), GameState::BossFight);
  }

  // The path must lead to an existing object, because the result is dereferenced at once. The
  // accessors below look their objects up on each call, so they stay valid after another Load.
  SceneObject& Find(const std::string& path) { return *engine.ActiveScene().Find(path); }
  GameStatesManager& States() { return *GameStatesManager::Instance; }
  BossFightSegment& Segment() { return *Find("Final Segment").GetComponent<BossFightSegment>(); }
  BossFightProgressBar& Bar() {
    return *Find("Canvas/Boss Bar").GetComponent<BossFightProgressBar>();
  }
  float BarFill() {
    return Find("Canvas/Boss Bar/Track/Player Fill").GetComponent<Image>()->FillAmount();
  }
  // Relative to the border's anchor: the tests expect 0 for a lost duel and BarWidth() for a won
  // one.
  float BorderX() {
    return Find("Canvas/Boss Bar/Track/Border").GetComponent<UiRect>()->AnchoredPosition().x;
  }
  // The beam sits on the very object that PlayerSource measures, below Model. A loss deactivates
  // Model, and the beam with it.
  LineRenderer& PlayerBeam() {
    return *Find("Player/Suspension/Body/Model/Hit/Base/Beam Source").GetComponent<LineRenderer>();
  }
  LineRenderer& BossBeam() {
    return *Find("Final Segment/Arena/Boss/Full/Rig/Torso/Arm Left/Gun/Muzzle")
                .GetComponent<LineRenderer>();
  }
  ParticleEffect& Contact() {
    return *Find("Final Segment/Arena/Contact Sparks").GetComponent<ParticleEffect>();
  }
  Vec3 PlayerSource() {
    return Find("Player/Suspension/Body/Model/Hit/Base/Beam Source").Position();
  }
  // The boss's end of the contact line is an object of its own, not the muzzle that carries the
  // boss's beam. Expected contact points must be computed from this one.
  Vec3 BossSource() { return Find("Final Segment/Arena/Boss/Lazer Source").Position(); }
  SceneObject& Boss(const std::string& part) { return Find("Final Segment/Arena/Boss/" + part); }

  // For each effect, the first of the next frames in which it plays (0: none within them).
  std::vector<int> FirstPlayingFrame(const std::vector<std::string>& effects, int frames) {
    // This advances the scene by the given number of frames, so later checks must count them. A
    // recorded frame is not overwritten, even if the effect stops again, and an effect already
    // playing at the call is reported as 1.
    std::vector<int> first(effects.size(), 0);
    for (int frame = 1; frame <= frames; ++frame) {
      Frames(1, kTick);
      for (std::size_t i = 0; i < effects.size(); ++i) {
        if (first[i] == 0 && Find(effects[i]).GetComponent<ParticleEffect>()->IsPlaying()) {
          first[i] = frame;
        }
      }
    }
    return first;
  }

  Outcome* outcome = nullptr;
};

TEST_F(Duel, TheEntryPreparesTheFightOnceAndTheDuelStartsAtHalfAfterThePause) {
  Load();
  EXPECT_FALSE(BarFill() == 0.5f && Segment().PreparedToFight());
  // The segment comes up to the machine, as the road brings it.
  Find("Final Segment").SetPosition(Vec3(0, 0, -0.5f));
  Frames(2, kTick);
  ASSERT_EQ(States().State(), GameState::PrepareBossFight);
  EXPECT_TRUE(Segment().PreparedToFight());
  EXPECT_EQ(Segment().PlayerAdvantage(), 0.5f);
  EXPECT_EQ(BarFill(), 0.5f);
  EXPECT_FALSE(PlayerBeam().Visible()) << "no beam before the duel";
  EXPECT_TRUE(
      Boss("Full/Rig/Torso/Arm Left/Gun/Muzzle/Charge").GetComponent<ParticleEffect>()->IsPlaying())
      << "the boss charges";

  // Away and back again: a second contact changes nothing.
  Find("Final Segment").SetPosition(Vec3(0, 0, 20));
  Frames(4, kTick);
  Find("Final Segment").SetPosition(Vec3(0, 0, -0.5f));
  Frames(4, kTick);
  EXPECT_EQ(States().State(), GameState::PrepareBossFight);

  // The frames since the segment came up add to the pause: 2 + 4 + 4 + 54 = 64, and the fight
  // starts in the 65th. StartDuel needs 64 because it prepares before its first frame, while here
  // the preparation happens within a frame.
  Frames(64 - 10, kTick);
  EXPECT_EQ(States().State(), GameState::PrepareBossFight) << "a pause of one second";
  Frames(1, kTick);
  ASSERT_EQ(States().State(), GameState::BossFight);
  EXPECT_EQ(Segment().PlayerAdvantage(), 0.5f) << "the first tick comes a frame later";
  EXPECT_TRUE(PlayerBeam().Visible());
  EXPECT_TRUE(BossBeam().Visible());
  EXPECT_TRUE(Contact().IsPlaying());
  const Vec3 middle = (PlayerSource() + BossSource()) * 0.5f;
  EXPECT_LT(glm::distance(PlayerBeam().End(), middle), 1e-3f) << "the beams open at the middle";

  // The same leaving and returning as before, now during the duel. The count of 1 below covers
  // both returns.
  Find("Final Segment").SetPosition(Vec3(0, 0, 20));
  Frames(4, kTick);
  Find("Final Segment").SetPosition(Vec3(0, 0, -0.5f));
  Frames(4, kTick);
  EXPECT_EQ(States().State(), GameState::BossFight);
  EXPECT_EQ(outcome->prepared, 1);
}

TEST_F(Duel, TheBalanceIsTestedAfterEachTickAndTheDuelEndsOnlyOutsideTheOpenInterval) {
  enum class End { Running, Won, Lost };
  struct Case {
    const char* name;
    float tick;  // per second: per frame it is a 64th of it
    float tap;
    int taps;
    int frames;     // after the taps
    float balance;  // after those frames
    End end;
  };
  // Half plus the taps, less 1/64 for each frame when the tick is 1. First case: 0.5 + 0.5078125 -
  // 0.015625 = 0.9921875. Fifth case: 0.5 + 0.0078125 - 33/64 = -0.0078125. Where taps are used,
  // the values are sums of powers of two, so the balances can be compared exactly.
  const Case cases[] = {
      {"a tap to 1.0078125 is taken back below 1 by the tick", 1, 0.5078125f, 1, 1, 0.9921875f,
       End::Running},
      {"exactly 1 after the tick wins", 1, 0.515625f, 1, 1, 1.0f, End::Won},
      {"two taps beyond 1 win", 1, 0.375f, 2, 1, 1.234375f, End::Won},
      {"exactly 0 after the ticks loses", 1, 0, 0, 32, 0.0f, End::Lost},
      {"a tick past 0 loses", 1, 0.0078125f, 1, 33, -0.0078125f, End::Lost},
      {"no tick and no taps keep the balance", 0, 0.1f, 0, 1, 0.5f, End::Running},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(Damages(c.tick, c.tap));
    StartDuel();
    for (int i = 0; i < c.taps; ++i) States().CallFightTap();
    // The tap is added at once, before any frame runs, while the outcome waits for the next tick.
    EXPECT_EQ(Segment().PlayerAdvantage(), 0.5f + c.tap * c.taps) << "a tap decides nothing";
    // With one frame in the case this runs none, so the state is checked straight after the taps,
    // even at 1.25 in the third case. With 33 frames it stops at 0.0078125, just above the bound.
    Frames(c.frames - 1, kTick);
    EXPECT_EQ(States().State(), GameState::BossFight) << "nothing is decided inside (0, 1)";
    Frames(1, kTick);
    EXPECT_EQ(Segment().PlayerAdvantage(), c.balance);
    // The delay handed over is 0.6 s for a win and 1 s for a loss. The event that does not apply
    // must have stayed silent.
    EXPECT_EQ(outcome->won, c.end == End::Won ? 0.6f : -1.0f);
    EXPECT_EQ(outcome->lost, c.end == End::Lost ? 1.0f : -1.0f);
    // The contact point of the last frame, never beyond the sources.
    const Vec3 contact = Segment().ContactPoint(c.balance);
    // The machine still turns toward the boss, so its source moves a little within a frame.
    EXPECT_LT(glm::distance(PlayerBeam().End(), contact), 0.01f);
    EXPECT_LT(glm::distance(Contact().Object().Position(), contact), 0.01f);
    if (c.tick == 0) {
      // 600 frames are over nine seconds, so a duel without ticks or taps is not ended by time
      // either.
      Frames(600, kTick);
      EXPECT_EQ(States().State(), GameState::BossFight) << "the duel goes on";
    }
  }
}

// The boss's rate grows with the duel's time, from the duel's start (not the preparation's):
// with 0.5 a second and a growth of 1 a second a second, the n-th frame takes (0.5 + n/64)/64.
TEST_F(Duel, TheBossPushesHarderEverySecondTheDuelLasts) {
  Load(Damages(0.5f, 0) + R"(, "_tickGrowth": 1)");
  StartDuel();
  EXPECT_EQ(Segment().CurrentTick(), 0.5f) << "no growth while preparing";
  // 16 frames are a quarter of a second, so the rate rises from 0.5 to 0.75.
  Frames(16, kTick);
  EXPECT_FLOAT_EQ(Segment().CurrentTick(), 0.75f);
  // 16 frames: 0.5 * 16/64 + (1 + ... + 16)/64^2 = 0.125 + 0.033203125.
  EXPECT_FLOAT_EQ(Segment().PlayerAdvantage(), 0.5f - 0.125f - 0.033203125f);
  // After 39 frames the boss has taken 0.5 * 39/64 + 780/4096, about 0.4951, which leaves 0.0049.
  // The 40th frame brings the sum to about 0.5127 and the balance below 0. Without growth the duel
  // would last 64 frames.
  Frames(23, kTick);
  EXPECT_EQ(outcome->lost, -1.0f) << "39 frames leave a little of the balance";
  Frames(1, kTick);
  EXPECT_EQ(outcome->lost, 1.0f) << "a balance that the growth took below 0 loses";
}

TEST_F(Duel, TheContactPointLiesOnTheLineBetweenTheSourcesAndNeverBeyondThem) {
  Load();
  // No frame runs after these readings, so the sources stand still and the tolerance can be much
  // tighter than in a running duel.
  const Vec3 player = PlayerSource();
  const Vec3 boss = BossSource();
  const struct {
    float balance;
    Vec3 expected;
  } cases[] = {{0.5f, (player + boss) * 0.5f},
               {0.25f, player + (boss - player) * 0.25f},
               {1.3f, boss},
               {-0.2f, player},
               {1.0f, boss},
               {0.0f, player}};
  for (const auto& c : cases) {
    EXPECT_LT(glm::distance(Segment().ContactPoint(c.balance), c.expected), 1e-4f)
        << "balance " << c.balance;
  }
}

TEST_F(Duel, TheDamagesAreTheEntriesOfTheUpgradeLevelReachedWhenTheFightIsPrepared) {
  const std::string fields =
      R"("_tickDamages": [0.10, 0.11, 0.12, 0.13, 0.14, 0.15],
         "_tapDamages": [0.01, 0.02, 0.03, 0.04, 0.05, 0.06])";
  // The first, a middle and the last entry of the arrays. Level 3, for example, must give 0.13 and
  // 0.04.
  for (const int level : {0, 3, 5}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Load(fields);
    UpgradeManager& upgrades = *Find("Player/Suspension/Body").GetComponent<UpgradeManager>();
    // The required points are read anew in each round, so every call grants what the level then
    // reached asks for, and the assertion below confirms one level per round.
    for (int i = 0; i < level; ++i)
      upgrades.IncreaseUpgradeProgress(upgrades.CurrentRequiredPoints());
    ASSERT_EQ(upgrades.UpgradeLevel(), level);
    Segment().PrepareBossFight();
    EXPECT_FLOAT_EQ(Segment().CurrentTickDamage(), 0.10f + 0.01f * level);
    EXPECT_FLOAT_EQ(Segment().CurrentTapDamage(), 0.01f + 0.01f * level);
  }
}

TEST_F(Duel, AnArrayShortOfTheUpgradeLevelsIsReportedAndItsLastEntryStandsIn) {
  // The capture must exist before Load, because the error is logged by then and the test checks
  // for it right after.
  LogCapture log;
  Load(R"("_tickDamages": [0.1, 0.2, 0.3, 0.4, 0.5, 0.6], "_tapDamages": [0.05, 0.07])");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"_tapDamages\" has 2 entries for 6 upgrade levels"));
  // A count of one also shows that the complete tick array is not reported.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  UpgradeManager& upgrades = *Find("Player/Suspension/Body").GetComponent<UpgradeManager>();
  // At level 4 the tick array still has its own entry, 0.5, while the tap array ends at index 1
  // and gives 0.07.
  for (int i = 0; i < 4; ++i) upgrades.IncreaseUpgradeProgress(upgrades.CurrentRequiredPoints());
  Segment().PrepareBossFight();
  EXPECT_FLOAT_EQ(Segment().CurrentTapDamage(), 0.07f);
  EXPECT_FLOAT_EQ(Segment().CurrentTickDamage(), 0.5f);
}

TEST_F(Duel, AWinHidesTheBeamsShattersTheBossBlowsItUpAndSendsTheMachineToTheAbsorbPoint) {
  // One tap and one tick give 0.5 + 0.75 - 0.015625 = 1.234375. Being clearly above 1, it also
  // tests that the bar's fill and border stop at the end.
  Load(Damages(1, 0.75f));
  StartDuel();
  States().CallFightTap();
  Frames(1, kTick);
  ASSERT_EQ(outcome->won, 0.6f);
  EXPECT_EQ(States().State(), GameState::Finish);
  EXPECT_FALSE(Drawn(PlayerBeam())) << "hidden in the frame of the outcome";
  EXPECT_FALSE(Drawn(BossBeam()));
  EXPECT_FALSE(Contact().IsPlaying());
  EXPECT_EQ(BarFill(), 1.0f) << "a balance above 1 shows full";
  EXPECT_EQ(BorderX(), Bar().BarWidth());
  EXPECT_FALSE(Boss("Full").ActiveSelf());
  EXPECT_TRUE(Boss("Shattered").ActiveSelf());
  EXPECT_TRUE(Find("Player/Suspension/Body/Model").ActiveSelf()) << "the winner stays";

  // Both positions are taken before more frames run, so they serve as the reference for the
  // machine's waiting and its later movement.
  const Vec3 start = Find("Player/Machine").Position();
  const Vec3 absorbPoint = Find("Final Segment/Arena/Absorb Point").Position();
  // 0.15 s is 9.6 frames, so the second blast shows in frame 10. 0.6 s is 38.4 frames, so the
  // third is still missing after 38. The blasts lie outside Full and can play although that model
  // is hidden.
  EXPECT_EQ(FirstPlayingFrame(
                {"Final Segment/Arena/Boss/Blasts/Chest", "Final Segment/Arena/Boss/Blasts/Head",
                 "Final Segment/Arena/Boss/Blasts/Hip"},
                38),
            (std::vector<int>{1, 10, 0}))
      << "a chain of blasts after 0 and 0.15 s, and 0.6 s";
  EXPECT_EQ(Find("Player/Machine").Position(), start) << "the machine waits 0.6 s";
  // This makes 40 frames since the outcome, past the 38.4 of the delay. The machine need only have
  // come nearer, not arrived.
  Frames(2, kTick);
  EXPECT_TRUE(Boss("Blasts/Hip").GetComponent<ParticleEffect>()->IsPlaying());
  EXPECT_LT(glm::distance(Find("Player/Machine").Position(), absorbPoint),
            glm::distance(start, absorbPoint));
}

TEST_F(Duel, ALossBlowsUpTheMachineAndLeavesTheBossWhole) {
  // Without taps, 32 ticks of 1/64 take the balance from 0.5 to exactly 0, which already loses.
  Load(Damages(1, 0));
  StartDuel();
  Frames(32, kTick);
  ASSERT_EQ(outcome->lost, 1.0f);
  EXPECT_EQ(States().State(), GameState::Finish);
  EXPECT_FALSE(Drawn(PlayerBeam()));
  EXPECT_FALSE(Drawn(BossBeam()));
  EXPECT_FALSE(Contact().IsPlaying());
  EXPECT_EQ(BarFill(), 0.0f);
  EXPECT_EQ(BorderX(), 0.0f);
  EXPECT_FALSE(Find("Player/Suspension/Body/Model").ActiveSelf()) << "the machine is gone";
  EXPECT_TRUE(Boss("Full").ActiveSelf()) << "the boss keeps its intact model";
  EXPECT_FALSE(Boss("Shattered").ActiveSelf());
  EXPECT_FALSE(
      Boss("Full/Rig/Torso/Arm Left/Gun/Muzzle/Flare").GetComponent<ParticleEffect>()->IsPlaying())
      << "only its firing stops";
  // Frame 13 ends at about 0.203 s and frame 26 at about 0.406 s, the first frame ends past 0.2
  // and 0.4 s. These blasts hang under Machine, not under the hidden Model, so they still play.
  EXPECT_EQ(FirstPlayingFrame({"Player/Machine/Blasts/Body", "Player/Machine/Blasts/Front",
                               "Player/Machine/Blasts/Back"},
                              30),
            (std::vector<int>{1, 13, 26}));
}

}  // namespace
