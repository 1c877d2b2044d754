#pragma once
// The dark overlay of a defeat: cleared when the level starts, darkened after the defeat's
// delay. Its animations ("Clear", "Blackout") live in its controller file.

#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/event/Subscriptions.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

class BlackoutManager final : public engine::Component {
 public:
  void Clear();
  void Blackout(float delay);

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  engine::Routine BlackoutWithDelay(float delay);

  engine::Ref<engine::AnimationController> _blackoutAnimator;
  engine::Ref<GameStatesManager> _statesManager;
  engine::Subscriptions _subscriptions;
};
