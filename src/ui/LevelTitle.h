#pragma once
// The level's title: it stands over the main menu and shrinks away (its animator's
// "Disappear") when the level starts, so that it never sits over the road during play.

#include "platform/anim/AnimationController.h"
#include "platform/event/Subscriptions.h"
#include "platform/scene/Component.h"

class LevelTitle final : public engine::Component {
 public:
  void Hide();

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  engine::Ref<engine::AnimationController> _animator;
  engine::Subscriptions _subscriptions;
};
