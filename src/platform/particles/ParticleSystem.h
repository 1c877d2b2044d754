#pragma once
// Moves every playing particle effect late in the frame, after the game has placed the effects
// this frame. It works without a renderer, so effects finish and go back to their pools in
// headless runs too.

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/random/Random.h"
#include "platform/scene/ServedList.h"

namespace engine {

class ParticleEffect;

class ParticleSystem final : public EngineSystem {
 public:
  explicit ParticleSystem(std::uint32_t seed);
  // The engine's particle system, added on first use.
  static ParticleSystem& Of(Engine& engine);

  // The effects that are active and enabled, in creation order; they join and leave as they
  // are enabled and disabled. The renderer draws them.
  ServedList<ParticleEffect>& Effects() { return _effects; }
  const ServedList<ParticleEffect>& Effects() const { return _effects; }

  void OnLateFrame(Engine& engine) override;

 private:
  // Its own random source: the game's sequence must not depend on what effects are showing.
  Random _random;
  ServedList<ParticleEffect> _effects;
  std::vector<ParticleEffect*> _walk;  // this frame's copy, reused
};

}  // namespace engine
