#pragma once
// Explosions and hit effects. An effect is free while its object is inactive; the effects play
// when activated and deactivate their object when finished.

#include "core/ObjectsPool.h"
#include "platform/particles/ParticleEffect.h"

class EffectsPool final : public ObjectsPool<engine::ParticleEffect> {
 protected:
  bool Condition(engine::ParticleEffect& effect) override { return !effect.Object().ActiveSelf(); }
};
