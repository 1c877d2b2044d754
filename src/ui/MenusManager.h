#pragma once
// The victory and defeat screens: after the end event's delay, the victory brings in the
// next-level button and the title, the defeat the play-again button. Leaving a screen means
// loading a scene; nothing here hides them again.

#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/event/Subscriptions.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

class MenusManager final : public engine::Component {
 public:
  static constexpr const char* kNoLevelManager =
      "Нельзя перейти на следующий уровень, т.к. игра запущена не через менеджер уровней";

  void EnableVictoryUI(float delay);
  void EnableDefeatUI(float delay);
  // For the end screens' buttons: loads the scene of the current level number, which a won
  // duel has already advanced and a lost one left alone.
  void NextLevel();
  // For the defeat's button: loads the level again and starts it at once.
  void PlayAgain();

  // The screens' buttons, for whoever must find them on the screen.
  engine::SceneObject* NextButton() const;
  engine::SceneObject* PlayAgainButton() const;

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  engine::Routine EnablingVictory(float delay);
  engine::Routine EnablingDefeat(float delay);

  engine::Ref<engine::AnimationController> _restartButtonAnimator;
  engine::Ref<engine::AnimationController> _nextButtonAnimator;
  engine::Ref<engine::AnimationController> _victoryTitleAnimator;
  engine::Ref<GameStatesManager> _gameStates;
  engine::Subscriptions _subscriptions;
};
