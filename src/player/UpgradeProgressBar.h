#pragma once
// The small bar in the world over the machine that shows how far the current upgrade level is
// filled, and, left of it, the level it fills ("LV 2" while the machine climbs from level 1 to 2,
// "MAX" at the top; _levelLabel, optional). It hides by setting its parent's scale to 0 until the
// level starts, and turns every frame to face the screen squarely. The label slides along the
// bar as far as it must to stay inside the screen's safe area, as it would leave it with the
// machine at the left kerb. Both are done once the frame's animations have moved the bar and the
// camera, so that the label keeps up with a bar that pops or wobbles.

#include "platform/anim/AnimationFollower.h"
#include "platform/event/Subscriptions.h"
#include "platform/math/Math.h"

namespace engine {
class AnimationController;
class Image;
class Text;
class SceneObject;
class UiRect;
}  // namespace engine

class UpgradeProgressBar final : public engine::AnimationFollower {
 public:
  void Show();
  void Hide();
  // Plays the bar's rise to the next level.
  void UpgradeLevel();
  // The image clamps the fill to [0, 1].
  void SetProgress(float progress, bool toShake);

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;
  void OnAnimated() override;

 private:
  void SetParentScale(float scale);
  void ShowLevel(std::int32_t upgradeLevel);
  void KeepLabelInSafeArea();

  engine::Ref<engine::Image> _progressLine;
  engine::Ref<engine::AnimationController> _animator;
  engine::Ref<engine::Text> _levelLabel;
  float _labelMargin = 8;  // canvas units kept between the label and the safe area's edge

  engine::Ref<engine::SceneObject> _mainCamera;
  engine::Ref<engine::UiRect> _labelRect;
  engine::Vec2 _labelHome{0.0f};  // the label's anchored position where the screen leaves room
  std::int32_t _topLevel = -1;
  engine::Subscriptions _subscriptions;
};
