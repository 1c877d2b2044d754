#pragma once
// The thin bar under the top of the screen (its own UiRect's width is the bar's) that shows the
// road left to the boss: a cyan fill on the road's grey, the machine's icon riding its end and the
// boss's badge at the bar's end (the picture its BossController names, as on the duel's bar, set
// on the first frame). It comes in with the level and goes when the fight is prepared ("Appear",
// "Disappear").
//
// Until the final segment is placed the fill follows the level's time, up to the share of the
// way that time stands for (the level time over it plus the time to drive the length of the
// road ahead at the road's base speed); from then on it follows the distance left to the
// segment's entry, so that it is full as the machine arrives.

#include "platform/event/Subscriptions.h"
#include "platform/scene/Component.h"

namespace engine {
class AnimationController;
class Image;
class UiRect;
}  // namespace engine
class BossController;
class RoadGenerator;
class RoadMovement;

class RoadProgressBar final : public engine::Component {
 public:
  float Progress() const { return _progress; }

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void LevelStarted();
  void FinalSegmentPlaced();
  void FightPrepared();
  void SetProgress(float progress);
  float DistanceToEntry() const;

  engine::Ref<RoadGenerator> _road;
  engine::Ref<RoadMovement> _roadMovement;
  engine::Ref<engine::SceneObject> _machine;
  engine::Ref<engine::SceneObject> _entry;
  engine::Ref<BossController> _boss;
  engine::Ref<engine::Image> _fill;
  engine::Ref<engine::UiRect> _machineIcon;
  engine::Ref<engine::Image> _badge;
  engine::Ref<engine::AnimationController> _animator;

  bool _running = false;
  float _elapsed = 0;
  float _timeShare = 1;  // of the bar, filled by the level's time
  bool _segmentPlaced = false;
  float _placedAt = -1;  // the distance to the entry when first measured; below 0 not yet
  float _progressAtPlacing = 0;
  float _progress = 0;
  engine::Subscriptions _subscriptions;
};
