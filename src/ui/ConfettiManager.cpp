/*
 * Gathers the children's particle effects at creation and waits for the victory event, whose delay
 * is waited out in a routine before the effects start.
 */
#include "ui/ConfettiManager.h"

#include "core/GameStatesManager.h"
#include "platform/anim/ReducedMotion.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"

void ConfettiManager::OnCreate() {
  engine::ReducedMotion::Of(GetEngine());  // made with the level, not at the victory
  for (std::size_t i = 0; i < Object().ChildCount(); ++i) {
    if (auto* effect = Object().Child(i).GetComponent<engine::ParticleEffect>()) {
      _confetti.emplace_back(*effect);
    }
  }
}

void ConfettiManager::OnFirstFrame() {
  GameStatesManager* manager = GameStatesManager::Require(*this);
  if (!manager) return;
  _subscriptions.Subscribe(manager->OnVictory, this, &ConfettiManager::EnableConfetti);
}

void ConfettiManager::EnableConfetti(float delay) {
  StartRoutine(EnablingConfetti(delay));
}

engine::Routine ConfettiManager::EnablingConfetti(float delay) {
  co_await engine::WaitSeconds{delay};
  const bool reduced = engine::ReducedMotion::Of(GetEngine()).Enabled();
  for (std::size_t i = 0; i < _confetti.size(); ++i) {
    engine::ParticleEffect* effect = _confetti[i].Get();
    // Odd places in the list are left out under reduced motion: of five effects, 0, 2 and 4 play.
    if (effect == nullptr || (reduced && i % 2 == 1)) continue;
    // Set in both cases, so that a reduced speed from an earlier run does not linger.
    effect->SetSpeed(reduced ? kReducedSpeed : 1.0f);
    effect->Play();
  }
}
