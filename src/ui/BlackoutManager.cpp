/*
 * Turns two game events into triggers on the overlay's animator: the level start clears it at
 * once, while a defeat starts a routine that waits first, so the event's handler returns without
 * blocking.
 */
#include "ui/BlackoutManager.h"

#include "platform/scene/Fields.h"

void BlackoutManager::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_blackoutAnimator", _blackoutAnimator, engine::Required);
}

void BlackoutManager::OnFirstFrame() {
  _statesManager = GameStatesManager::Require(*this);
  if (!_statesManager) return;
  _subscriptions.Subscribe(_statesManager->OnStartLevel, this, &BlackoutManager::Clear);
  _subscriptions.Subscribe(_statesManager->OnDefeat, this, &BlackoutManager::Blackout);
}

void BlackoutManager::Clear() {
  _blackoutAnimator->SetTrigger("Clear");
}

void BlackoutManager::Blackout(float delay) {
  StartRoutine(BlackoutWithDelay(delay));
}

engine::Routine BlackoutManager::BlackoutWithDelay(float delay) {
  // The delay comes with the defeat event; this component has no timing of its own.
  co_await engine::WaitSeconds{delay};
  _blackoutAnimator->SetTrigger("Blackout");
}
