#pragma once
// The two hints: the start hint, shown until the level starts, and the duel hint, shown while
// the duel runs. Their animations ("Appear", "Disappear") live in their controller files.

#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/event/Subscriptions.h"
#include "platform/scene/Component.h"

class TutorialManager final : public engine::Component {
 public:
  void DisableStartTutorial();
  void EnableFightTutorial();
  void DisableFightTutorial(float delay);

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  engine::Ref<engine::AnimationController> _startTutorialAnimator;
  engine::Ref<engine::AnimationController> _fightTutorialAnimator;
  engine::Subscriptions _subscriptions;
};
