#pragma once
// The small bar in the world over the machine that shows how far the current upgrade level is
// filled, and, beside it, the level it fills ("LV 2" while the machine climbs from level 1 to 2;
// _levelLabel, optional). It hides by setting its parent's scale to 0 until the level starts,
// and turns every frame to face the screen squarely.

#include "platform/event/Subscriptions.h"
#include "platform/scene/Component.h"

namespace engine {
class AnimationController;
class Image;
class Text;
class SceneObject;
}  // namespace engine

class UpgradeProgressBar final : public engine::Component {
 public:
  void Show();
  void Hide();
  // Plays the bar's rise to the next level.
  void UpgradeLevel();
  // The image clamps the fill to [0, 1].
  void SetProgress(float progress, bool toShake);

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void SetParentScale(float scale);
  void ShowLevel(std::int32_t upgradeLevel);

  engine::Ref<engine::Image> _progressLine;
  engine::Ref<engine::AnimationController> _animator;
  engine::Ref<engine::Text> _levelLabel;

  engine::Ref<engine::SceneObject> _mainCamera;
  engine::Subscriptions _subscriptions;
};
