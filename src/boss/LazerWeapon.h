#pragma once
// A laser emitter: a flash at the weapon and a hit effect at the target.

#include "boss/Weapon.h"

class LazerWeapon final : public Weapon {
 public:
  void Shoot(engine::Vec3 targetPoint) override;
};
