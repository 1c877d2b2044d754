/*
 * Each shot takes one rocket from the pool, or is dropped when the pool returns none.
 */
#include "boss/RocketWeapon.h"

#include "boss/RocketsPool.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void RocketWeapon::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_rockets", _rockets, engine::Required);
}

void RocketWeapon::Shoot(engine::Vec3 targetPoint) {
  Rocket* rocket = _rockets->GetObject();
  if (rocket == nullptr) return;
  rocket->Object().SetActive(true);
  // Must precede Launch, whose flight takes its heading from the rocket's position and may explode
  // at once.
  rocket->Object().SetPosition(Object().Position());
  rocket->Launch(targetPoint);
}
