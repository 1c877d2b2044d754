// Every level's duel, with its own values, at every upgrade level the machine can bring and
// every steady tap rate from 1 to 10 a second: each is decided within 20 s; the better the run
// was, the fewer taps it asks; a later level asks more. At the top of the ladder three taps a
// second win soon; two upgrades or fewer lose at that rate.

#include <array>
#include <sstream>

#include "boss/BossFightSegment.h"
#include "core/GameStatesManager.h"
#include "player/UpgradeManager.h"
#include "support/DuelScene.h"
#include "support/Journal.h"

using namespace engine;

namespace {

constexpr float kDecidedWithin = 20;
// Tap rates of the grid: 1 to 10 a second in steps of a half.
constexpr int kRates = 19;
constexpr float RateAt(int i) {
  return 1.0f + 0.5f * static_cast<float>(i);
}

std::string Array(const std::vector<float>& values) {
  std::ostringstream text;
  text << "[";
  for (std::size_t i = 0; i < values.size(); ++i) text << (i ? ", " : "") << values[i];
  return text.str() + "]";
}

class LevelDuelBalance : public test::EngineTest {
 protected:
  LevelDuelBalance() { EXPECT_TRUE(engine.LoadSceneList()); }

  // The final segment's values of a level, as fields of the duel scene.
  std::string DuelValuesOf(int scene) {
    EXPECT_TRUE(engine.LoadSceneNow(scene));
    const auto& level = *engine.FindComponent<BossFightSegment>();
    std::ostringstream text;
    text << R"("_tickDamages": )" << Array(level.TickDamages()) << R"(, "_tapDamages": )"
         << Array(level.TapDamages()) << R"(, "_tickGrowth": )" << level.TickGrowth();
    return text.str();
  }

  // The duel with a level's values at an upgrade level, tapped `rate` times a second at even
  // times from its start (0: never): the seconds until it is won, their negative for a lost
  // duel, 0 if undecided after the limit.
  float Duel(const std::string& values, int upgradeLevel, float rate) {
    EXPECT_TRUE(engine.LoadSceneFromText(
        R"({"objects": [{"name": "States", "components": [{"type": "GameStatesManager"}]}, )" +
            test::DuelObjects("Final Segment", values) + "]}",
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
    const int frames = static_cast<int>(kDecidedWithin / kFrame) + 1;
    int taps = 0;
    for (int frame = 0; frame < frames; ++frame) {
      if (rate > 0 && static_cast<float>(frame) * kFrame >= static_cast<float>(taps) / rate) {
        states.CallFightTap();
        ++taps;
      }
      Frames(1);
      if (states.State() == GameState::Finish) {
        const float seconds = static_cast<float>(frame + 1) * kFrame;
        return segment.PlayerAdvantage() >= 1 ? seconds : -seconds;
      }
    }
    return 0;
  }
};

TEST_F(LevelDuelBalance, EveryDuelIsDecidedSoonAndTheRunDecidesHowFastToTap) {
  const int top = [&] {
    EXPECT_TRUE(engine.LoadSceneNow(1));
    return engine.FindComponent<UpgradeManager>()->UpgradesCount();
  }();
  const int levels = engine.SceneCount() - 1;
  // The slowest winning rate of each upgrade level on the level before, to compare.
  std::vector<float> previousLevelNeeds(top + 1, 0.0f);
  for (int scene = 1; scene <= levels; ++scene) {
    SCOPED_TRACE("level " + std::to_string(scene));
    const std::string values = DuelValuesOf(scene);
    float previousUpgradeNeeds = 1e9f;
    for (int upgrade = 0; upgrade <= top; ++upgrade) {
      SCOPED_TRACE("upgrade level " + std::to_string(upgrade));
      std::array<float, kRates> outcomes{};
      for (int i = 0; i < kRates; ++i) {
        outcomes[i] = Duel(values, upgrade, RateAt(i));
        EXPECT_NE(outcomes[i], 0.0f) << RateAt(i) << " taps a second: undecided after 20 s";
      }
      // Tapping faster never turns a win into a loss.
      const int firstWin = static_cast<int>(
          std::find_if(outcomes.begin(), outcomes.end(), [](float o) { return o > 0; }) -
          outcomes.begin());
      for (int i = firstWin; i < kRates; ++i) EXPECT_GT(outcomes[i], 0.0f) << RateAt(i);
      const float needs = firstWin < kRates ? RateAt(firstWin) : 1e6f;
      EXPECT_LT(needs, previousUpgradeNeeds) << "every upgrade asks for fewer taps";
      EXPECT_GE(needs, previousLevelNeeds[upgrade]) << "no easier than the level before";
      previousUpgradeNeeds = needs;
      previousLevelNeeds[upgrade] = needs;

      const float threeASecond = outcomes[4];
      if (upgrade == top) {
        EXPECT_GT(threeASecond, 0.0f) << "three taps a second win at the top";
        EXPECT_LE(threeASecond, scene == 1 ? 8.0f : 12.0f);
      } else if (upgrade <= 2) {
        EXPECT_LT(threeASecond, 0.0f) << "three taps a second lose with two upgrades or fewer";
      }
    }
    EXPECT_LT(Duel(values, top, 0), 0.0f) << "lost without a tap";
  }
}

}  // namespace
