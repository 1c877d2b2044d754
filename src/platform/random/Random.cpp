#include "platform/random/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace engine {

namespace {

// Spreads a small seed over 64 well-mixed bits, so seeds 1, 2, 3... give unrelated sequences.
std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr float kMaxValue24 = 16777215.0f;  // 2^24 - 1: every 24-bit draw is exact in a float

}  // namespace

// The clock is mixed in for a standard library whose random_device repeats itself.
std::uint32_t LaunchSeed() {
  std::random_device entropy;
  std::uint64_t mix = entropy() ^ static_cast<std::uint64_t>(
                                      std::chrono::steady_clock::now().time_since_epoch().count());
  return static_cast<std::uint32_t>(SplitMix(mix));
}

Random::Random(std::uint32_t seed) {
  Restart(seed);
}

void Random::Seed(std::int32_t seed) {
  Restart(static_cast<std::uint32_t>(seed));
}

void Random::Restart(std::uint32_t seed) {
  std::uint64_t mix = seed;
  std::uint64_t start = SplitMix(mix);
  _increment = (SplitMix(mix) << 1) | 1u;  // the stream's increment must be odd
  _state = 0;
  Next();
  _state += start;
  Next();
}

// A permuted congruential generator: a 64-bit LCG step whose old state is shuffled into 32 bits.
std::uint32_t Random::Next() {
  std::uint64_t old = _state;
  _state = old * kMultiplier + _increment;
  auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
  auto rotation = static_cast<std::uint32_t>(old >> 59);
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float Random::Value() {
  return static_cast<float>(Next() >> 8) / kMaxValue24;
}

float Random::Range(float a, float b) {
  // One fused multiply-add rounds once on every platform; a separate multiply and add could be
  // fused by one compiler and not by another, and shift the results.
  float value = std::fma(Value(), b - a, a);
  return std::clamp(value, std::min(a, b), std::max(a, b));
}

// Lemire's method: the high half of draw * span is uniform once the few low halves that would
// favour some results are redrawn.
std::int32_t Random::Range(std::int32_t a, std::int32_t b) {
  if (b <= a) return a;
  std::uint32_t span = static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a);
  std::uint64_t product = static_cast<std::uint64_t>(Next()) * span;
  if (static_cast<std::uint32_t>(product) < span) {
    std::uint32_t threshold = (0u - span) % span;
    while (static_cast<std::uint32_t>(product) < threshold) {
      product = static_cast<std::uint64_t>(Next()) * span;
    }
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) +
                                   static_cast<std::uint32_t>(product >> 32));
}

}  // namespace engine
