#pragma once
// Moves every playing particle effect late in the frame, after the game has placed the effects
// this frame. It works without a renderer, so effects finish and go back to their pools in
// headless runs too.

#include <memory>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/random/Random.h"

namespace engine {

class ParticleEffect;

class ParticleSystem final : public EngineSystem {
 public:
  explicit ParticleSystem(std::uint32_t seed);
  // The engine's particle system, added on first use.
  static ParticleSystem& Of(Engine& engine);

  void OnLateFrame(Engine& engine) override;

 private:
  // Its own random source: the game's sequence must not depend on what effects are showing.
  Random _random;
  std::vector<ParticleEffect*> _effects;  // this frame's, reused
};

}  // namespace engine
