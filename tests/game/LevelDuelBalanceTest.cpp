// The first level's duel values make a fair fight: played on the game's arena at every upgrade
// level, a player tapping five times a second beats the fully upgraded machine's boss in three
// to six seconds and needs longer, or harder tapping, with fewer upgrades; nobody wins without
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

std::string Array(const std::vector<float>& values) {
  std::ostringstream text;
  text << "[";
  for (std::size_t i = 0; i < values.size(); ++i) text << (i ? ", " : "") << values[i];
  return text.str() + "]";
}

class LevelDuelBalance : public test::EngineTest {
 protected:
  LevelDuelBalance() {
    EXPECT_TRUE(engine.LoadSceneList());
    EXPECT_TRUE(engine.LoadSceneNow(1));
    const auto& level = *engine.FindComponent<BossFightSegment>();
    fields = R"("_tickDamages": )" + Array(level.TickDamages()) + R"(, "_tapDamages": )" +
             Array(level.TapDamages());
  }

  // Seconds until the duel is won at an upgrade level, tapping every `tapFrames` frames (0: not
  // at all); a negative time for a lost duel.
  float Duel(int upgradeLevel, int tapFrames) {
    EXPECT_TRUE(engine.LoadSceneFromText(
        R"({"objects": [{"name": "States", "components": [{"type": "GameStatesManager"}]}, )" +
            test::DuelObjects("Final Segment", fields) + "]}",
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
    return static_cast<float>(kLongest) * kFrame;
  }

  std::string fields;
};

TEST_F(LevelDuelBalance, FiveTapsASecondWinInThreeToSixSecondsFullyUpgradedAndSlowerWithLess) {
  const int top = engine.FindComponent<UpgradeManager>()->UpgradesCount();
  float previous = 1e9f;
  for (int level = 0; level <= top; ++level) {
    SCOPED_TRACE("upgrade level " + std::to_string(level));
    const float seconds = Duel(level, 12);
    EXPECT_GT(seconds, 0.0f) << "won";
    EXPECT_LT(seconds, previous) << "every upgrade makes the duel shorter";
    previous = seconds;
    EXPECT_LT(Duel(level, 0), 0.0f) << "lost without a tap";
  }
  EXPECT_GE(previous, 3.0f) << "the fully upgraded machine still has to fight";
  EXPECT_LE(previous, 6.0f);
  EXPECT_GT(Duel(0, 12), 6.0f) << "without upgrades five taps a second are slow";
  EXPECT_LE(Duel(0, 8), 6.0f) << "and seven and a half win in time";
}

}  // namespace
