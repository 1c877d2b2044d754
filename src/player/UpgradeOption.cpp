#include "player/UpgradeOption.h"

#include "boss/Weapon.h"
#include "platform/anim/AnimationController.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void UpgradeOption::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_requiredPoints", _requiredPoints, engine::Range{0, 1000000});
  fields.Field("_upgradedScale", _upgradedScale, engine::Range{0.01, 100});
  fields.Field("_upgradeAnimators", _upgradeAnimators);
  fields.Field("_weapons", _weapons);
}

void UpgradeOption::Enable() {
  for (const auto& animator : _upgradeAnimators) {
    if (!animator) continue;
    animator->Object().SetActive(true);
    animator->ResetTrigger("Disappear");  // a drop and a rise in one frame: the rise wins
    animator->SetTrigger("Appear");
  }
  for (const auto& weapon : _weapons) {
    if (weapon) weapon->Object().SetActive(true);
  }
  _enabled = true;
}

// The parts shrink away through their animations and stay active; the weapons go at once.
void UpgradeOption::Disable() {
  for (const auto& animator : _upgradeAnimators) {
    if (!animator) continue;
    animator->ResetTrigger("Appear");
    animator->SetTrigger("Disappear");
  }
  for (const auto& weapon : _weapons) {
    if (weapon) weapon->Object().SetActive(false);
  }
  _enabled = false;
}
