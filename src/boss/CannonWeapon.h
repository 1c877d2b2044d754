#pragma once
// A cannon: a muzzle flash at the weapon and a hit effect at the target.

#include "boss/Weapon.h"

class CannonWeapon final : public Weapon {
 public:
  void Shoot(engine::Vec3 targetPoint) override;
};
