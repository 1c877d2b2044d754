#pragma once
// The machine's damage operation. It only shows the hit: the points that damage costs are taken
// by the upgrade manager.

#include "platform/scene/Component.h"

class DamageVisualization;

class PlayerHealth final : public engine::Component {
 public:
  // The amount is not used.
  void DealDamage(float damage);

  void DescribeFields(engine::FieldVisitor& fields) override;

 private:
  engine::Ref<DamageVisualization> _damageVisual;
};
