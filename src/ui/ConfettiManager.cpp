/*
 * Gathers the particle effects once at creation and, when the victory event comes, starts a
 * routine that waits and then plays them together.
 */
#include "ui/ConfettiManager.h"

#include "core/GameStatesManager.h"
#include "platform/scene/SceneObject.h"

void ConfettiManager::OnCreate() {
  // Looks at direct children only; one without a particle effect is skipped.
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
  for (const engine::Ref<engine::ParticleEffect>& effect : _confetti) {
    // An effect may have been destroyed since it was collected.
    if (effect) effect->Play();
  }
}
