#pragma once
// The level's tap image: the first tap starts the level, and in the boss duel every tap is a
// duel tap. In between the image lets taps pass to whatever lies below it; steering reads the
// pointer directly and does not care. A level loaded to be played again starts by itself, one
// frame after its components have all had their first frame and subscribed.

#include "core/GameStatesManager.h"
#include "platform/event/Subscriptions.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

class TapHandler final : public engine::Component {
 public:
  void DisableImage();
  void DisableImage(float delay);
  void EnableImage();

  void OnFirstFrame() override;
  void OnPointerDown(const engine::PointerEvent& event) override;

 private:
  engine::Routine StartingAtOnce();

  engine::Ref<engine::Image> _substrate;
  engine::Ref<GameStatesManager> _statesManager;
  engine::Subscriptions _subscriptions;
};
