#pragma once
// One rung of the machine's upgrade ladder: what reaching it costs, how big the machine gets,
// the parts that pop in and the weapons that come with it.

#include <vector>

#include "platform/scene/Component.h"

namespace engine {
class AnimationController;
}
class Weapon;

class UpgradeOption final : public engine::Component {
 public:
  bool Enabled() const { return _enabled; }
  float RequiredPoints() const { return _requiredPoints; }
  float UpgradedScale() const { return _upgradedScale; }

  // Called by the upgrade manager only.
  void Enable();
  void Disable();

  void DescribeFields(engine::FieldVisitor& fields) override;

 private:
  float _requiredPoints = 0;  // upgrade points to rise from the level below
  float _upgradedScale = 1;   // machine's scale here, and its spring's multiple
  std::vector<engine::Ref<engine::AnimationController>> _upgradeAnimators;
  std::vector<engine::Ref<Weapon>> _weapons;

  bool _enabled = false;
};
