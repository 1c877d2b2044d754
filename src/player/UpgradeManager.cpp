/*
 * Turns gains and damage into points, and points into a level that sets the machine's size, joint
 * strength and switched-on options. Both entry points do nothing outside gameplay. They settle
 * level, points and requirement first, then raise OnUpgrading if a threshold was crossed, update
 * the bar and raise OnPointsChanged last. Sizes and springs are worked out from the level and the
 * values stored on the first frame, so OnFirstFrame must run before any level change.
 */
#include "player/UpgradeManager.h"

#include "core/GameStatesManager.h"
#include "platform/log/Log.h"
#include "platform/physics/HingeJoint.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "player/UpgradeOption.h"
#include "player/UpgradeProgressBar.h"

namespace {

constexpr float kScaleRate = 2;  // a scale change takes half a second

}  // namespace

void UpgradeManager::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_driverJoint", _driverJoint, engine::Required);
  fields.Field("_progressBar", _progressBar, engine::Required);
  fields.Field("_upgrades", _upgrades, engine::Required);
}

void UpgradeManager::OnFirstFrame() {
  if (_upgrades.empty()) {
    engine::Log::Error("UpgradeManager on \"" + Object().Path() +
                       "\": \"_upgrades\" holds no option, so the machine never grows");
  } else if (_upgrades.front()) {
    _currentRequiredPoints = _upgrades.front()->RequiredPoints();
  }
  if (_driverJoint) _defaultSpring = _driverJoint->Spring().strength;
  _defaultScale = Object().LocalScale();
}

bool UpgradeManager::InGameplay() const {
  const GameStatesManager* states = GameStatesManager::Instance.Get();
  return states != nullptr && states->State() == GameState::Gameplay;
}

float UpgradeManager::ProgressPercents() const {
  // The top level has no next requirement to measure against, and the second test keeps the
  // division below from dividing by zero.
  if (_currentUpgradeLevel == UpgradesCount() || _currentRequiredPoints <= 0) return 1;
  return _currentPoints / _currentRequiredPoints;
}

// One call rises one level at most; the surplus carries over to the next level.
void UpgradeManager::IncreaseUpgradeProgress(float points) {
  if (!InGameplay() || _currentUpgradeLevel == UpgradesCount()) return;
  if (_currentPoints + points >= _currentRequiredPoints) {
    // The level is still the old one here, so it indexes the option being opened; ResizeForLevel
    // gets the new level, one higher.
    if (UpgradeOption* option = _upgrades[_currentUpgradeLevel].Get()) option->Enable();
    if (_progressBar) _progressBar->UpgradeLevel();
    ResizeForLevel(_currentUpgradeLevel + 1);
    // Must come before the requirement is replaced below. With 8 points of 10, a gain of 5 leaves
    // 3 toward the next level.
    _currentPoints = _currentPoints + points - _currentRequiredPoints;
    ++_currentUpgradeLevel;
    if (_currentUpgradeLevel < UpgradesCount()) {
      if (const UpgradeOption* next = _upgrades[_currentUpgradeLevel].Get()) {
        _currentRequiredPoints = next->RequiredPoints();
      }
    } else if (_progressBar) {
      _progressBar->Hide();
    }
    OnUpgrading.Raise(_currentUpgradeLevel);
  } else {
    _currentPoints += points;
  }
  if (_progressBar) _progressBar->SetProgress(ProgressPercents(), false);
  OnPointsChanged.Raise(points);
}

// The part of a damage that the points held do not cover is taken from the top of the level
// below, so the points may end negative there; at level 0 they stop at 0.
void UpgradeManager::DecreaseUpgradeProgress(float damage) {
  if (!InGameplay()) return;
  // Damage equal to the points held leaves 0 and keeps the level; only more than that drops it.
  if (damage > _currentPoints) {
    if (_currentUpgradeLevel == 0) {
      _currentPoints = 0;
    } else {
      // Tested before the level falls, since the bar was hidden on reaching the top.
      if (_currentUpgradeLevel == UpgradesCount() && _progressBar) _progressBar->Show();
      --_currentUpgradeLevel;
      // Taken before the points are overwritten. With 3 points held and damage 5, 2 are uncovered;
      // if the level below requires 10, the machine lands there with 8. Damage 20 would leave it
      // at -7, still only one level down.
      const float uncovered = damage - _currentPoints;
      if (UpgradeOption* option = _upgrades[_currentUpgradeLevel].Get()) {
        option->Disable();
        _currentRequiredPoints = option->RequiredPoints();
      }
      _currentPoints = _currentRequiredPoints - uncovered;
      ResizeForLevel(_currentUpgradeLevel);
    }
    OnUpgrading.Raise(_currentUpgradeLevel);
  } else {
    _currentPoints -= damage;
  }
  if (_progressBar) _progressBar->SetProgress(ProgressPercents(), true);
  OnPointsChanged.Raise(-damage);
}

// A drop shrinks the machine back and softens its joint, so the size always tells the level.
void UpgradeManager::ResizeForLevel(std::int32_t level) {
  const UpgradeOption* opened = level > 0 ? _upgrades[level - 1].Get() : nullptr;
  const float scale = opened != nullptr ? opened->UpgradedScale() : 1.0f;
  // An option's scale is an absolute size, the same on all axes, and does not multiply the default
  // scale.
  _changingScale.Start(opened != nullptr ? engine::Vec3(scale) : _defaultScale);
  if (engine::HingeJoint* joint = _driverJoint.Get()) {
    engine::JointSpring spring = joint->Spring();
    // Multiplies the first-frame strength, not the current one, so repeated changes do not build
    // up: a default of 100 at scale 1.5 gives 150, and level 0 gives 100 again.
    spring.strength = _defaultSpring * scale;
    joint->SetSpring(spring);
  }
}

engine::Routine UpgradeManager::ChangeScale(engine::Vec3 newScale) {
  // Starting from the present scale lets a change that begins partway through another carry on
  // without a jump.
  const engine::Vec3 start = Object().LocalScale();
  float elapsed = 0;
  co_await engine::WaitFrame{};
  for (;;) {
    // A fraction of the change, not seconds: a 0.02 s frame adds 0.04, so it ends after about 25
    // frames.
    elapsed += kScaleRate * GetTime().DeltaTime();
    Object().SetLocalScale(engine::Lerp(start, newScale, elapsed));
    if (elapsed >= 1) co_return;
    co_await engine::WaitFrame{};
  }
}
