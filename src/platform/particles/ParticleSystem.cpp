#include "platform/particles/ParticleSystem.h"

#include "platform/particles/ParticleEffect.h"

namespace engine {

ParticleSystem::ParticleSystem(std::uint32_t seed) : _random(seed) {
  _walk.reserve(64);
}

ParticleSystem& ParticleSystem::Of(Engine& engine) {
  if (ParticleSystem* system = engine.GetSystem<ParticleSystem>()) return *system;
  auto system = std::make_unique<ParticleSystem>(engine.Settings().seed);
  ParticleSystem& added = *system;
  engine.AddSystem(std::move(system));
  return added;
}

// An effect that finishes may deactivate others (its children), so the walk goes over a copy
// and each is checked again when its turn comes; nothing is deleted before the end of the frame.
void ParticleSystem::OnLateFrame(Engine& engine) {
  _effects.CopyTo(_walk);
  const float deltaTime = engine.GetTime().FrameTime();
  for (ParticleEffect* effect : _walk) {
    if (effect->IsActiveAndEnabled()) effect->Simulate(deltaTime, _random);
  }
}

}  // namespace engine
