#include "ui/TutorialManager.h"

#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void TutorialManager::DisableStartTutorial() {
  _startTutorialAnimator->SetTrigger("Disappear");
}

// The duel hint waits inactive until the duel first needs it.
void TutorialManager::EnableFightTutorial() {
  _fightTutorialAnimator->Object().SetActive(true);
  _fightTutorialAnimator->SetTrigger("Appear");
}

// The hint plays its way out; its object stays active.
void TutorialManager::DisableFightTutorial(float /*delay*/) {
  _fightTutorialAnimator->SetTrigger("Disappear");
}

void TutorialManager::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_startTutorialAnimator", _startTutorialAnimator, engine::Required);
  fields.Field("_fightTutorialAnimator", _fightTutorialAnimator, engine::Required);
}

void TutorialManager::OnFirstFrame() {
  _statesManager = GameStatesManager::Require(*this);
  if (!_statesManager) return;
  _statesManager->OnStartLevel.Subscribe(this, &TutorialManager::DisableStartTutorial);
  _statesManager->OnStartBossFight.Subscribe(this, &TutorialManager::EnableFightTutorial);
  _statesManager->OnPostBossFight.Subscribe(this, &TutorialManager::DisableFightTutorial);
  _statesManager->OnDefeat.Subscribe(this, &TutorialManager::DisableFightTutorial);
}

void TutorialManager::OnDestroy() {
  if (!_statesManager) return;
  _statesManager->OnStartLevel.Unsubscribe(this, &TutorialManager::DisableStartTutorial);
  _statesManager->OnStartBossFight.Unsubscribe(this, &TutorialManager::EnableFightTutorial);
  _statesManager->OnPostBossFight.Unsubscribe(this, &TutorialManager::DisableFightTutorial);
  _statesManager->OnDefeat.Unsubscribe(this, &TutorialManager::DisableFightTutorial);
}
