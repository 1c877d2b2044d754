#pragma once
// The duel's gauge at the top of the screen: the player's share of the bar shows the balance, a
// border marks where the share ends, and the boss's picture sits by it. It slides in when the
// fight is prepared and out when the duel is decided, either way.
//
// The layout puts the border's anchored x at 0 at the start of the player's share and at the
// width of the player's bar at its end.

#include <string>

#include "platform/event/Subscriptions.h"
#include "platform/scene/Component.h"

namespace engine {
class AnimationController;
class Image;
class UiRect;
}  // namespace engine
class GameStatesManager;

class BossFightProgressBar final : public engine::Component {
 public:
  // 0 is an empty player share, 1 a full one; values beyond are shown as the nearer end.
  void SetBarValue(float percents);
  // Shows the picture, as high as the icon's rectangle and as wide as the picture's proportions.
  void SetBossIcon(const std::string& icon);

  void Appear();
  void Disappear(float delay);

  float BarWidth() const { return _barWidth; }

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  engine::Ref<engine::Image> _playerBar;
  engine::Ref<engine::Image> _bossIcon;
  engine::Ref<engine::UiRect> _border;
  engine::Ref<engine::AnimationController> _animator;

  engine::Ref<GameStatesManager> _statesManager;
  float _barWidth = 0;
  engine::Subscriptions _subscriptions;
};
