#pragma once
// The machine's points and its place on the upgrade ladder. Swallowed pieces add points; when
// they reach the current level's requirement the next option is switched on, the machine grows
// and its joint stiffens. Damage takes points away and can drop it one level.
//
// Levels count from 0 (no option on) to the number of options (all on); reaching level i + 1
// switches option i on. Points and level only change during play.

#include <vector>

#include "core/CustomCoroutine.h"
#include "platform/event/Event.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {
class HingeJoint;
}
class UpgradeOption;
class UpgradeProgressBar;

class UpgradeManager final : public engine::Component {
 public:
  // The level after every change, and after every damage that exceeds the points held.
  engine::Event<std::int32_t> OnUpgrading;
  // The points each call took in, after it: positive for a gain, negative for a damage. Calls
  // that change nothing (outside play, gains at the top level) raise nothing.
  engine::Event<float> OnPointsChanged;

  std::int32_t UpgradesCount() const { return static_cast<std::int32_t>(_upgrades.size()); }
  std::int32_t UpgradeLevel() const { return _currentUpgradeLevel; }
  float CurrentPoints() const { return _currentPoints; }
  float CurrentRequiredPoints() const { return _currentRequiredPoints; }

  void IncreaseUpgradeProgress(float points);
  void DecreaseUpgradeProgress(float damage);
  // 1 at the top level, else the points over the requirement (not clamped).
  float ProgressPercents() const;

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  bool InGameplay() const;
  // The machine's size and spring at a level: the scale of the option that opened it, or at
  // level 0 those it had on the first frame.
  void ResizeForLevel(std::int32_t level);
  engine::Routine ChangeScale(engine::Vec3 newScale);

  engine::Ref<engine::HingeJoint> _driverJoint;
  engine::Ref<UpgradeProgressBar> _progressBar;
  std::vector<engine::Ref<UpgradeOption>> _upgrades;

  float _currentRequiredPoints = 0;
  float _currentPoints = 0;
  float _defaultSpring = 0;
  engine::Vec3 _defaultScale{1.0f};
  std::int32_t _currentUpgradeLevel = 0;
  CustomCoroutine<engine::Vec3> _changingScale{this, &UpgradeManager::ChangeScale};
};
