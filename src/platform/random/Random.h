#pragma once
// The game's one seedable random source. Levels, spawns and pickups are laid out from it, so the
// same seed must give the same run on every phone: the generator and every conversion to a range
// are written here rather than taken from the standard library, whose distributions differ
// between implementations.

#include <cstdint>

namespace engine {

// Where a sequence stands: a generator set to it draws what the one it was taken from draws next.
struct RandomState {
  std::uint64_t state = 0;
  std::uint64_t increment = 0;
  bool operator==(const RandomState&) const = default;
};

class Random {
 public:
  explicit Random(std::uint32_t seed = 1);

  // Restarts the sequence; the seed's bits select it, so Seed(-1) matches Random(0xFFFFFFFF).
  void Seed(std::int32_t seed);

  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform in [a, b], both ends included; a > b works too and gives a value between them.
  float Range(float a, float b);
  // Uniform integer in [a, b), b excluded; a when b <= a. Pass both bounds as the same type:
  // mixing an int with a float, or passing doubles, does not pick an overload.
  std::int32_t Range(std::int32_t a, std::int32_t b);

  RandomState State() const { return {_state, _increment}; }
  void SetState(const RandomState& state) {
    _state = state.state;
    _increment = state.increment;
  }

 private:
  void Restart(std::uint32_t seed);
  std::uint32_t Next();

  std::uint64_t _state = 0;
  std::uint64_t _increment = 0;
};

// A seed drawn afresh from the system's entropy, for a game that should play differently at each
// launch.
std::uint32_t LaunchSeed();

}  // namespace engine
