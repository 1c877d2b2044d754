/*
 * Turns the level's time, and later the machine's distance to the final segment, into one progress
 * value from 0 to 1. The start event fixes how much of the bar time may fill, and the placing
 * event switches OnFrame from time to distance. The fight's preparation stops the updates and
 * fills the bar. Each change goes through SetProgress, which keeps the fill and the icon in step.
 */
#include "ui/RoadProgressBar.h"

#include <algorithm>

#include "boss/BossController.h"
#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "road/RoadGenerator.h"
#include "road/RoadMovement.h"

void RoadProgressBar::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_road", _road, engine::Required);
  fields.Field("_roadMovement", _roadMovement, engine::Required);
  fields.Field("_machine", _machine, engine::Required);
  fields.Field("_entry", _entry, engine::Required);
  fields.Field("_boss", _boss);
  fields.Field("_fill", _fill, engine::Required);
  fields.Field("_machineIcon", _machineIcon);
  fields.Field("_badge", _badge);
  fields.Field("_animator", _animator, engine::Required);
}

void RoadProgressBar::OnFirstFrame() {
  if (_badge && _boss && !_boss->Icon().empty()) _badge->SetPicture(_boss->Icon());
  SetProgress(0);
  GameStatesManager* manager = GameStatesManager::Require(*this);
  // Without the manager _running is never set, so the bar stays at 0.
  if (!manager) return;
  _subscriptions.Subscribe(manager->OnStartLevel, this, &RoadProgressBar::LevelStarted);
  _subscriptions.Subscribe(manager->OnEnableFinalSegment, this,
                           &RoadProgressBar::FinalSegmentPlaced);
  _subscriptions.Subscribe(manager->OnPrepareBossFight, this, &RoadProgressBar::FightPrepared);
}

// The road ahead: from the machine to one segment beyond the farthest piece of road, where the
// final segment will be placed.
void RoadProgressBar::LevelStarted() {
  _running = true;
  _elapsed = 0;
  const float duration = _road ? _road->LevelDuration() : 0.0f;
  const float speed = _roadMovement ? _roadMovement->BaseSpeed() : 0.0f;
  float ahead = 0;
  if (_road && _machine) {
    const engine::SceneObject& road = _road->Object();
    // Starting from the machine leaves out pieces behind it; with no piece ahead, the distance is
    // just the road's offset.
    float front = _machine->Position().z;
    for (std::size_t i = 0; i < road.ChildCount(); ++i) {
      front = std::max(front, road.Child(i).Position().z);
    }
    ahead = front + _road->Offset() - _machine->Position().z;
  }
  const float approach = speed > 0 ? ahead / speed : 0.0f;
  // With 30 seconds of level and 120 units ahead at speed 12, the approach takes 10 seconds and
  // time fills 30 / 40 = 0.75 of the bar.
  _timeShare = duration + approach > 0 ? duration / (duration + approach) : 1.0f;
  if (_animator) _animator->SetTrigger("Appear");
}

// The road generator places the segment in its own answer to the event, which may come after
// this one: the distance is measured from the next frame.
void RoadProgressBar::FinalSegmentPlaced() {
  _segmentPlaced = true;
  _progressAtPlacing = _progress;
}

void RoadProgressBar::FightPrepared() {
  _running = false;
  SetProgress(1);
  if (_animator) _animator->SetTrigger("Disappear");
}

void RoadProgressBar::OnFrame() {
  if (!_running) return;
  if (!_segmentPlaced) {
    _elapsed += GetTime().DeltaTime();
    const float duration = _road ? _road->LevelDuration() : 0.0f;
    // Past the level's duration the bar waits at _timeShare until the segment is placed.
    SetProgress(duration > 0 ? _timeShare * std::min(_elapsed / duration, 1.0f) : _timeShare);
    return;
  }
  const float distance = DistanceToEntry();
  if (_placedAt < 0) _placedAt = distance;
  // The machine is already at the entry, or a reference is missing: the division below would be by
  // zero, so the bar holds until FightPrepared fills it.
  if (_placedAt <= 0) return;
  const float covered = std::clamp(1.0f - distance / _placedAt, 0.0f, 1.0f);
  // Placed at 0.75 with 100 units to go, 40 units left give covered 0.6 and progress 0.75 + 0.25 *
  // 0.6 = 0.9. The maximum keeps the bar from slipping back if the distance grows.
  SetProgress(std::max(_progress, _progressAtPlacing + (1.0f - _progressAtPlacing) * covered));
}

float RoadProgressBar::DistanceToEntry() const {
  if (!_entry || !_machine) return 0;
  return std::max(0.0f, _entry->Position().z - _machine->Position().z);
}

void RoadProgressBar::SetProgress(float progress) {
  _progress = std::clamp(progress, 0.0f, 1.0f);
  if (_fill) _fill->SetFillAmount(_progress);
  engine::UiRect* icon = _machineIcon.Get();
  const engine::UiRect* bar = GetComponent<engine::UiRect>();
  if (icon != nullptr && bar != nullptr) {
    engine::Vec2 position = icon->AnchoredPosition();
    // On a bar 400 wide, progress 0.25 puts the icon at x 100; its height is kept.
    position.x = bar->Size().x * _progress;
    icon->SetAnchoredPosition(position);
  }
}
