#pragma once
// A rocket pod: launches rockets from its pool that fly to the target and explode there.

#include "boss/Weapon.h"

class RocketsPool;

class RocketWeapon final : public Weapon {
 public:
  void Shoot(engine::Vec3 targetPoint) override;

  void DescribeFields(engine::FieldVisitor& fields) override;

 private:
  engine::Ref<RocketsPool> _rockets;
};
