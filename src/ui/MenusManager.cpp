/*
 * Shows the end screen that fits the duel's result and carries out its button presses. The victory
 * and defeat events each start a routine that waits out the event's delay, then triggers the
 * animators. Both button operations end in NextLevel, which loads through the shared LevelManager
 * instance.
 */
#include "ui/MenusManager.h"

#include "core/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void MenusManager::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_restartButtonAnimator", _restartButtonAnimator, engine::Required);
  fields.Field("_nextButtonAnimator", _nextButtonAnimator, engine::Required);
  fields.Field("_victoryTitleAnimator", _victoryTitleAnimator, engine::Required);
}

void MenusManager::OnFirstFrame() {
  _gameStates = GameStatesManager::Require(*this);
  if (!_gameStates) return;
  _subscriptions.Subscribe(_gameStates->OnVictory, this, &MenusManager::EnableVictoryUI);
  _subscriptions.Subscribe(_gameStates->OnDefeat, this, &MenusManager::EnableDefeatUI);
}

void MenusManager::EnableVictoryUI(float delay) {
  StartRoutine(EnablingVictory(delay));
}

void MenusManager::EnableDefeatUI(float delay) {
  StartRoutine(EnablingDefeat(delay));
}

engine::SceneObject* MenusManager::NextButton() const {
  // Null when the animator reference is unset, so callers must check the result before using it.
  return _nextButtonAnimator ? &_nextButtonAnimator->Object() : nullptr;
}

engine::SceneObject* MenusManager::PlayAgainButton() const {
  return _restartButtonAnimator ? &_restartButtonAnimator->Object() : nullptr;
}

void MenusManager::NextLevel() {
  // Without a level manager there is no level number to load by, so the press is logged and the
  // end screen stays up.
  if (!LevelManager::Instance) {
    engine::Log::Error(kNoLevelManager);
    return;
  }
  LevelManager::Instance->LoadLevel();
}

void MenusManager::PlayAgain() {
  // The request comes before the load, so that it is already in place when the level is loaded. A
  // missing manager is passed over here because NextLevel reports it.
  if (LevelManager::Instance) LevelManager::Instance->RequestStartOnLoad();
  NextLevel();
}

// The title is on the screen from the start, drawn at nothing until its animation pops it in.
engine::Routine MenusManager::EnablingVictory(float delay) {
  co_await engine::WaitSeconds{delay};
  _nextButtonAnimator->Object().SetActive(true);
  _nextButtonAnimator->SetTrigger("Appear");
  _victoryTitleAnimator->SetTrigger("Appear");
}

engine::Routine MenusManager::EnablingDefeat(float delay) {
  co_await engine::WaitSeconds{delay};
  _restartButtonAnimator->Object().SetActive(true);
  _restartButtonAnimator->SetTrigger("Appear");
}
