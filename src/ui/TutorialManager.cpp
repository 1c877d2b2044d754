#include "ui/TutorialManager.h"

#include "platform/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void TutorialManager::DisableStartTutorial() {
  if (_startTutorialAnimator) _startTutorialAnimator->SetTrigger("Disappear");
}

// The duel hint waits inactive until the duel first needs it.
void TutorialManager::EnableFightTutorial() {
  if (!_fightTutorialAnimator) return;
  _fightTutorialAnimator->Object().SetActive(true);
  _fightTutorialAnimator->SetTrigger("Appear");
}

// The hint plays its way out; its object stays active.
void TutorialManager::DisableFightTutorial(float /*delay*/) {
  if (_fightTutorialAnimator) _fightTutorialAnimator->SetTrigger("Disappear");
}

void TutorialManager::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_startTutorialAnimator", _startTutorialAnimator);
  fields.Field("_fightTutorialAnimator", _fightTutorialAnimator);
}

void TutorialManager::OnFirstFrame() {
  for (const auto& [field, animator] :
       {std::pair{"_startTutorialAnimator", _startTutorialAnimator},
        std::pair{"_fightTutorialAnimator", _fightTutorialAnimator}}) {
    if (!animator) {
      engine::Log::Error("TutorialManager on \"" + Object().Path() + "\": field \"" + field +
                         "\" names no animation controller; that hint is not shown");
    }
  }
  GameStatesManager* manager = GameStatesManager::Require(*this);
  if (!manager) return;
  _subscriptions.Subscribe(manager->OnStartLevel, this, &TutorialManager::DisableStartTutorial);
  _subscriptions.Subscribe(manager->OnStartBossFight, this, &TutorialManager::EnableFightTutorial);
  _subscriptions.Subscribe(manager->OnPostBossFight, this, &TutorialManager::DisableFightTutorial);
  _subscriptions.Subscribe(manager->OnDefeat, this, &TutorialManager::DisableFightTutorial);
}
