#pragma once
// The in-game restart button: it slides in when the level starts and out once the level is
// decided. A restart reports the play time so far and reloads the active scene by its index,
// so it works in a level scene started by itself too.

#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/event/Subscriptions.h"
#include "platform/scene/Component.h"

class RestartButton final : public engine::Component {
 public:
  void EnableButton();
  void DisableButton(float delay);
  // For the button's actions. Only while the level is being played: once the duel is decided
  // the level number may already have advanced, and reloading this scene would then play the
  // won level again under the next one's number.
  void RestartLevel();

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  engine::Ref<engine::AnimationController> _animator;
  engine::Ref<GameStatesManager> _statesManager;
  engine::Subscriptions _subscriptions;
};
