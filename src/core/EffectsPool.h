#pragma once
// Explosions and hit effects. An effect is free while its object is inactive; the effects play
// when activated and deactivate their object when finished.

#include "core/ObjectsPool.h"
#include "platform/particles/ParticleEffect.h"

class EffectsPool final : public ObjectsPool<engine::ParticleEffect> {
 protected:
  bool Condition(engine::ParticleEffect& effect) override { return !effect.Object().ActiveSelf(); }

  // Each effect placed under the pool is switched on once as the pool takes it in, so that it
  // is created (and its particles' room made) with the level rather than at its first
  // explosion in play. It emits nothing: it is off again before any particle leaves.
  void Init() override {
    engine::SceneObject& self = Object();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
      engine::SceneObject& child = self.Child(i);
      if (!child.ActiveSelf() || child.ActiveInHierarchy()) continue;
      child.SetActive(false);
      child.SetActive(true);
    }
    ObjectsPool::Init();
  }
};
