/*
 * Passes a hit on to the linked visual, keeping no health count; without a visual nothing happens.
 */
#include "player/PlayerHealth.h"

#include "platform/scene/Fields.h"
#include "player/DamageVisualization.h"

void PlayerHealth::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_damageVisual", _damageVisual, engine::Required);
}

void PlayerHealth::DealDamage(float /*damage*/) {
  if (_damageVisual) _damageVisual->SetRandomExplosionAnimation();
}
