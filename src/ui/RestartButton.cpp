#include "ui/RestartButton.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Fields.h"

void RestartButton::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_animator", _animator, engine::Required);
}

// The button also leaves when the duel is won: from then on the boss is being absorbed and the
// level is as good as over.
void RestartButton::OnFirstFrame() {
  _statesManager = GameStatesManager::Require(*this);
  if (!_statesManager) return;
  _subscriptions.Subscribe(_statesManager->OnStartLevel, this, &RestartButton::EnableButton);
  _subscriptions.Subscribe(_statesManager->OnPostBossFight, this, &RestartButton::DisableButton);
  _subscriptions.Subscribe(_statesManager->OnVictory, this, &RestartButton::DisableButton);
  _subscriptions.Subscribe(_statesManager->OnDefeat, this, &RestartButton::DisableButton);
}

void RestartButton::EnableButton() {
  _animator->SetTrigger("Slide");
}

void RestartButton::DisableButton(float /*delay*/) {
  _animator->SetTrigger("Back");
}

void RestartButton::RestartLevel() {
  if (!_statesManager) return;
  switch (_statesManager->State()) {
    case GameState::Gameplay:
    case GameState::PrepareBossFight:
    case GameState::BossFight:
      break;
    default:
      return;
  }
  _statesManager->SendRestartLevelData();
  GetEngine().LoadScene(GetEngine().ActiveSceneIndex());
}
