// Every level's duel values make a fair fight, harder from level to level. Played on the game's
// arena at every upgrade level, a player tapping five times a second beats the fully upgraded
// machine's boss in three to six seconds, a later level's boss more slowly; with fewer upgrades
// the duel takes longer or harder tapping, a later level's more of it; nobody wins without
// tapping.

#include <sstream>

#include "boss/BossFightSegment.h"
#include "core/GameStatesManager.h"
#include "player/UpgradeManager.h"
#include "support/DuelScene.h"
#include "support/Journal.h"

using namespace engine;

namespace {

constexpr int kLongest = 30 * 60;
// Frames between taps at 60 frames a second.
constexpr int kFiveASecond = 12;
constexpr int kSevenAndAHalfASecond = 8;
constexpr int kTenASecond = 6;

std::string Array(const std::vector<float>& values) {
  std::ostringstream text;
  text << "[";
  for (std::size_t i = 0; i < values.size(); ++i) text << (i ? ", " : "") << values[i];
  return text.str() + "]";
}

class LevelDuelBalance : public test::EngineTest {
 protected:
  LevelDuelBalance() { EXPECT_TRUE(engine.LoadSceneList()); }

  // The final segment's damages of a level, as fields of the duel scene.
  std::string DamagesOf(int scene) {
    EXPECT_TRUE(engine.LoadSceneNow(scene));
    const auto& level = *engine.FindComponent<BossFightSegment>();
    return R"("_tickDamages": )" + Array(level.TickDamages()) + R"(, "_tapDamages": )" +
           Array(level.TapDamages());
  }

  // The duel with `damages` at an upgrade level, tapping every `tapFrames` frames (0: not at
  // all): the seconds until it is won, their negative for a lost duel, 0 if undecided after
  // half a minute.
  float Duel(const std::string& damages, int upgradeLevel, int tapFrames) {
    EXPECT_TRUE(engine.LoadSceneFromText(
        R"({"objects": [{"name": "States", "components": [{"type": "GameStatesManager"}]}, )" +
            test::DuelObjects("Final Segment", damages) + "]}",
        "duel"));
    Frames(1);
    GameStatesManager& states = *GameStatesManager::Instance;
    states.CallLevelStart();
    auto& upgrades = *engine.FindComponent<UpgradeManager>();
    while (upgrades.UpgradeLevel() < upgradeLevel) {
      upgrades.IncreaseUpgradeProgress(upgrades.CurrentRequiredPoints());
    }
    auto& segment = *engine.FindComponent<BossFightSegment>();
    segment.PrepareBossFight();
    while (states.State() != GameState::BossFight) Frames(1);
    for (int frame = 1; frame <= kLongest; ++frame) {
      if (tapFrames > 0 && frame % tapFrames == 0) states.CallFightTap();
      Frames(1);
      if (states.State() == GameState::Finish) {
        return (segment.PlayerAdvantage() >= 1 ? 1.0f : -1.0f) * static_cast<float>(frame) * kFrame;
      }
    }
    return 0;
  }
};

TEST_F(LevelDuelBalance, EveryLevelIsWonByTappingAndHarderThanTheOneBefore) {
  // What five taps a second do without upgrades: the first levels still win, slowly; later
  // ones ask for faster tapping.
  const struct {
    int scene;
    bool fiveTapsWinUnupgraded;
  } levels[] = {{1, true}, {2, true}, {3, false}, {4, false}, {5, false}};
  const int top = [&] {
    EXPECT_TRUE(engine.LoadSceneNow(1));
    return engine.FindComponent<UpgradeManager>()->UpgradesCount();
  }();
  float previousFullyUpgraded = 0;
  float previousUnupgraded = 0;
  for (const auto& level : levels) {
    SCOPED_TRACE("scene " + std::to_string(level.scene));
    const std::string damages = DamagesOf(level.scene);

    const float fullyUpgraded = Duel(damages, top, kFiveASecond);
    EXPECT_GE(fullyUpgraded, 3.0f) << "the fully upgraded machine still has to fight";
    EXPECT_LE(fullyUpgraded, 6.0f);
    EXPECT_GT(fullyUpgraded, previousFullyUpgraded) << "the boss is tougher than the last";
    previousFullyUpgraded = fullyUpgraded;

    const float fiveTaps = Duel(damages, 0, kFiveASecond);
    if (level.fiveTapsWinUnupgraded) {
      EXPECT_GT(fiveTaps, 6.0f) << "without upgrades five taps a second are slow";
    } else {
      EXPECT_LT(fiveTaps, 0.0f) << "without upgrades five taps a second lose";
    }
    const float tenTaps = Duel(damages, 0, kTenASecond);
    EXPECT_GT(tenTaps, 0.0f);
    EXPECT_LE(tenTaps, 6.0f) << "without upgrades ten taps a second win in time";

    float previous = 1e9f;
    for (int upgrade = 0; upgrade <= top; ++upgrade) {
      SCOPED_TRACE("upgrade level " + std::to_string(upgrade));
      const float seconds = Duel(damages, upgrade, kSevenAndAHalfASecond);
      EXPECT_GT(seconds, 0.0f) << "won";
      EXPECT_LT(seconds, previous) << "every upgrade makes the duel shorter";
      previous = seconds;
      if (upgrade == 0) {
        EXPECT_GT(seconds, previousUnupgraded) << "the unupgraded machine has a harder fight";
        previousUnupgraded = seconds;
      }
      EXPECT_LT(Duel(damages, upgrade, 0), 0.0f) << "lost without a tap";
    }
  }
}

}  // namespace
