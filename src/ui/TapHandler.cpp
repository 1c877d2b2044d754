/*
 * Turns taps on the level's image into calls on the states manager, which decides by its current
 * state what a tap means. The manager's events in turn switch the image's pointer target off at
 * the start and the victory and on for the boss fight. A level marked to start on load goes the
 * same way without a tap.
 */
#include "ui/TapHandler.h"

#include "core/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

void TapHandler::DisableImage() {
  if (_substrate) _substrate->SetPointerTarget(false);
}

// The victory comes with a delay that the image does not wait for.
void TapHandler::DisableImage(float /*delay*/) {
  DisableImage();
}

void TapHandler::EnableImage() {
  if (_substrate) _substrate->SetPointerTarget(true);
}

void TapHandler::OnFirstFrame() {
  _substrate = GetComponent<engine::Image>();
  if (!_substrate) {
    engine::Log::Error("TapHandler on \"" + Object().Path() + "\": the object has no Image");
  }
  _statesManager = GameStatesManager::Require(*this);
  if (!_statesManager) return;
  _subscriptions.Subscribe(_statesManager->OnStartLevel, this, &TapHandler::DisableImage);
  _subscriptions.Subscribe(_statesManager->OnStartBossFight, this, &TapHandler::EnableImage);
  _subscriptions.Subscribe(_statesManager->OnVictory, this, &TapHandler::DisableImage);
  // The mark is taken after the manager is known to exist, so it is not used up where nothing
  // could start.
  if (LevelManager* levels = LevelManager::Instance.Get(); levels && levels->TakeStartOnLoad()) {
    StartRoutine(StartingAtOnce());
  }
}

engine::Routine TapHandler::StartingAtOnce() {
  co_await engine::WaitFrame{};
  // A tap during the awaited frame may have started the level already; the check avoids a second
  // start.
  if (_statesManager && _statesManager->State() == GameState::MainMenu) {
    _statesManager->CallLevelStart();
  }
}

void TapHandler::OnPointerDown(const engine::PointerEvent& /*event*/) {
  if (!_statesManager) return;
  switch (_statesManager->State()) {
    case GameState::BossFight:
      _statesManager->CallFightTap();
      break;
    case GameState::MainMenu:
      _statesManager->CallLevelStart();
      break;
    default:
      break;
  }
}
