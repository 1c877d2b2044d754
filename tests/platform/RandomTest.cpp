/*
 * Pins down the seeded number generator: repeatable sequences, bounds, even spread and the
 * overload a call picks. Tests build their generators from fixed seeds, so apart from the launch
 * seeds a run repeats exactly. Draws from one generator form a single sequence, so their order
 * matters wherever exact values are compared.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <type_traits>
#include <vector>

#include "platform/random/Random.h"

using namespace engine;

// Whole-number and float bounds must each pick their own overload.
static_assert(std::is_same_v<decltype(std::declval<Random&>().Range(1, 6)), std::int32_t>);
static_assert(std::is_same_v<decltype(std::declval<Random&>().Range(0.5f, 2.0f)), float>);

namespace {

// A mix of every kind of draw, so a sequence compares all of them.
std::vector<float> Draws(Random& random, int count) {
  std::vector<float> draws;
  for (int i = 0; i < count; ++i) {
    draws.push_back(random.Value());
    draws.push_back(random.Range(-3.0f, 8.0f));
    draws.push_back(static_cast<float>(random.Range(0, 100)));
  }
  return draws;
}

}  // namespace

TEST(Random, SameSeedGivesTheSameSequenceAndReseedingRestartsIt) {
  Random a(7);
  Random b(7);
  std::vector<float> first = Draws(a, 50);
  EXPECT_EQ(first, Draws(b, 50));
  a.Seed(7);
  EXPECT_EQ(Draws(a, 50), first);
  Random other(8);
  EXPECT_NE(Draws(other, 50), first);
  Random negative(0xFFFFFFFFu);
  // -1 wraps to 0xFFFFFFFF as an unsigned 32-bit value, so both seeds must start the same
  // sequence.
  a.Seed(-1);
  EXPECT_EQ(Draws(a, 50), Draws(negative, 50));
}

// Levels are laid out from this sequence: if this test fails, every seeded level changes.
TEST(Random, SeedGivesTheKnownSequence) {
  // Integers come first, then values, then a float range, all from one generator: adding, dropping
  // or reordering a draw shifts the expected numbers after it.
  Random random(12345);
  const std::int32_t expectedIntegers[] = {425017, 426756, 231277, 405156};
  for (std::int32_t expected : expectedIntegers) EXPECT_EQ(random.Range(0, 1000000), expected);
  const float expectedValues[] = {0.77198261f, 0.912366331f, 0.346122831f};
  for (float expected : expectedValues) EXPECT_EQ(random.Value(), expected);
  EXPECT_EQ(random.Range(-5.0f, 5.0f), -2.62780476f);
}

TEST(Random, IntegerRangeExcludesTheUpperBoundAndCoversEveryValue) {
  Random random(3);
  std::set<std::int32_t> seen;
  for (int i = 0; i < 1000; ++i) {
    std::int32_t value = random.Range(-2, 3);
    ASSERT_GE(value, -2);
    ASSERT_LT(value, 3);
    seen.insert(value);
  }
  EXPECT_EQ(seen, (std::set<std::int32_t>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(random.Range(0, 1), 0);
}

TEST(Random, IntegerRangeHandlesTheWholeInt32Span) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  Random random(5);
  bool sawNegative = false;
  bool sawPositive = false;
  for (int i = 0; i < 100; ++i) {
    // kMax - kMin is 2^32 - 1, too large for int32, so the span needs a wider or unsigned type.
    std::int32_t value = random.Range(kMin, kMax);
    ASSERT_LT(value, kMax);
    sawNegative |= value < 0;
    sawPositive |= value > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

// A span of 3 * 2^30 shows both usual biases: taking the draw modulo the span favours the lowest
// third, and scaling without redrawing favours every third value.
TEST(Random, IntegerRangeIsUnbiasedOverALargeSpan) {
  // Of 2^32 equally likely draws, modulo maps the top 2^30 back onto the lowest third, which then
  // gets 1/2 instead of 1/3. Scaling by 3/4 and rounding down sends draws 0, 1, 2, 3 to 0, 0, 1,
  // 2, so multiples of three get 1/2 as well.
  constexpr std::int32_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kHigh = 1 << 30;
  constexpr std::int64_t kThird = std::int64_t{1} << 30;
  constexpr int kDraws = 30000;
  Random random(11);
  int lowestThird = 0;
  int multiplesOfThree = 0;
  for (int i = 0; i < kDraws; ++i) {
    // Offsets reach 3 * 2^30 - 1, beyond int32, hence the subtraction in 64 bits.
    std::int64_t offset = std::int64_t{random.Range(kLow, kHigh)} - kLow;
    lowestThird += offset < kThird ? 1 : 0;
    multiplesOfThree += offset % 3 == 0 ? 1 : 0;
  }
  // Chance spread over 30000 draws is about 0.003, so 0.02 leaves room for it yet catches a share
  // of 1/2.
  EXPECT_NEAR(lowestThird / double{kDraws}, 1.0 / 3.0, 0.02);
  EXPECT_NEAR(multiplesOfThree / double{kDraws}, 1.0 / 3.0, 0.02);
}

TEST(Random, FloatDrawsStayWithinTheirBounds) {
  Random random(9);
  for (int i = 0; i < 1000; ++i) {
    float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    float ranged = random.Range(0.5f, 2.0f);
    ASSERT_GE(ranged, 0.5f);
    ASSERT_LE(ranged, 2.0f);
    // Float bounds may come in either order, while reversed integer bounds return the first
    // argument.
    float reversed = random.Range(2.0f, -1.0f);
    ASSERT_GE(reversed, -1.0f);
    ASSERT_LE(reversed, 2.0f);
    float narrow = random.Range(0.1f, 0.3f);
    ASSERT_GE(narrow, 0.1f);
    ASSERT_LE(narrow, 0.3f);
  }
}

TEST(Random, DegenerateRangesReturnTheirLowerBound) {
  Random random(1);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 4), 5);
  EXPECT_EQ(random.Range(-3, -10), -3);
  EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

// The window and the browser play each launch from its own seed.
TEST(Random, LaunchSeedsAreDrawnAfresh) {
  std::set<std::uint32_t> seeds;
  for (int launch = 0; launch < 8; ++launch) seeds.insert(LaunchSeed());
  // Two equal seeds can occur by chance, so two different ones among eight are enough.
  EXPECT_GT(seeds.size(), 1u);
}
