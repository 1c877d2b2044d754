/*
 * Passes the game's events on to the animators of two hints as triggers. The level's start sends
 * the first hint away, the boss fight brings up the second, and either the end of that fight or a
 * defeat dismisses it.
 */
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
  // Without a manager nothing is subscribed, and the hints change only if the public methods are
  // called directly.
  GameStatesManager* manager = GameStatesManager::Require(*this);
  if (!manager) return;
  _subscriptions.Subscribe(manager->OnStartLevel, this, &TutorialManager::DisableStartTutorial);
  _subscriptions.Subscribe(manager->OnStartBossFight, this, &TutorialManager::EnableFightTutorial);
  _subscriptions.Subscribe(manager->OnPostBossFight, this, &TutorialManager::DisableFightTutorial);
  _subscriptions.Subscribe(manager->OnDefeat, this, &TutorialManager::DisableFightTutorial);
}
