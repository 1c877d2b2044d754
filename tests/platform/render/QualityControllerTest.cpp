#include "platform/render/QualityController.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

using engine::QualityController;

constexpr float kFrame = 1 / 60.0f;

// A device as the controller sees it: the interval of each frame, given the step it draws at.
using Device = std::function<float(int step, std::mt19937& random)>;

// Frames near the display's rate with the jitter of a browser's clock, and a share of them
// missing one refresh, so taking two periods.
Device Missing(float lateShare, float period = kFrame) {
  return [=](int, std::mt19937& random) {
    std::uniform_real_distribution<float> jitter(-0.0008f, 0.0008f), chance(0, 1);
    return (chance(random) < lateShare ? 2 * period : period) + jitter(random);
  };
}

// A device whose share of missed frames depends on the step it draws at.
Device ByStep(std::vector<float> lateShares) {
  return [=](int step, std::mt19937& random) {
    return Missing(lateShares[static_cast<std::size_t>(step)])(step, random);
  };
}

struct Change {
  double second;
  int step;
};

std::vector<Change> Play(QualityController& controller, const Device& device, double seconds) {
  std::mt19937 random(7);
  std::vector<Change> changes;
  for (double time = 0; time < seconds;) {
    const float interval = device(controller.Step(), random);
    time += interval;
    if (controller.OnFrame(interval)) changes.push_back({time, controller.Step()});
  }
  return changes;
}

std::vector<int> Steps(const std::vector<Change>& changes) {
  std::vector<int> steps;
  for (const Change& change : changes) steps.push_back(change.step);
  return steps;
}

TEST(QualityController, ADeviceThatHoldsTheRateKeepsFullQuality) {
  const struct {
    const char* what;
    Device device;
  } cases[] = {
      {"steady at 60 Hz", Missing(0)},
      {"a miss now and then (2 %)", Missing(0.02f)},
      {"a 120 Hz display met at 60 Hz at worst", Missing(0.5f, 1 / 120.0f)},
  };
  for (const auto& c : cases) {
    QualityController controller;
    EXPECT_TRUE(Steps(Play(controller, c.device, 300)).empty()) << c.what;
    EXPECT_EQ(controller.Step(), 0) << c.what;
  }
}

TEST(QualityController, StallsAndTheFramesAroundThemAreNotJudged) {
  // A scene load every ten seconds: a long stall followed by a few slow frames.
  int frame = 0;
  const Device loads = [&](int, std::mt19937&) {
    const int at = frame++ % 600;
    return at == 0 ? 1.5f : at < 10 ? 3 * kFrame : kFrame;
  };
  QualityController controller;
  EXPECT_TRUE(Steps(Play(controller, loads, 300)).empty());
  // Nonsense intervals are ignored.
  for (float nonsense : {0.0f, -1.0f, NAN, INFINITY}) EXPECT_FALSE(controller.OnFrame(nonsense));
  EXPECT_EQ(controller.Step(), 0);
}

TEST(QualityController, StepsDownUntilTheRateHoldsAndSettlesWithoutOscillating) {
  const struct {
    const char* what;
    std::vector<float> lateShares;  // by step
    int settlesAt;
    std::vector<int> steps;  // every change over five minutes
  } cases[] = {
      // The cost of multisampling: down, one try back up after a calm spell, down for good.
      {"multisampling is too much", {0.13f, 0, 0, 0}, 1, {1, 0, 1}},
      {"full resolution is too much", {0.3f, 0.13f, 0, 0}, 2, {1, 2, 1, 2}},
      {"nothing is enough", {0.5f, 0.5f, 0.5f, 0.5f}, 3, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    QualityController controller;
    const std::vector<Change> changes = Play(controller, ByStep(c.lateShares), 300);
    EXPECT_EQ(Steps(changes), c.steps) << c.what;
    EXPECT_EQ(controller.Step(), c.settlesAt) << c.what;
    ASSERT_FALSE(changes.empty()) << c.what;
    EXPECT_LT(changes.front().second, 10) << c.what << ": the first step down comes quickly";
  }
}

TEST(QualityController, ABusySpellStepsDownAndTheCalmAfterItBringsFullQualityBack) {
  double time = 0;
  const Device busyAtFirst = [&](int step, std::mt19937& random) {
    const float interval = Missing(time < 20 ? 0.3f : 0)(step, random);
    time += interval;
    return interval;
  };
  QualityController controller;
  const std::vector<Change> changes = Play(controller, busyAtFirst, 120);
  ASSERT_GE(changes.size(), 2u);
  EXPECT_EQ(changes.front().step, 1);
  EXPECT_EQ(controller.Step(), 0) << "back at full quality once the spell is over";
  for (std::size_t i = 1; i < changes.size(); ++i) {
    EXPECT_GE(changes[i].second - changes[i - 1].second, 2.0) << "changes are seconds apart";
  }
}

TEST(QualityController, StartsAtTheKeptStepAndTriesTheBetterOnesWhenCalm) {
  EXPECT_EQ(QualityController(9).Step(), engine::kLowestQualityStep);
  EXPECT_EQ(QualityController(-2).Step(), 0);

  QualityController controller(2);
  EXPECT_EQ(Steps(Play(controller, Missing(0), 120)), (std::vector<int>{1, 0}));
}

}  // namespace
