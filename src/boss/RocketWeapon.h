#pragma once
// A rocket pod: launches rockets that fly to the target and explode there.

#include "boss/Weapon.h"

class RocketWeapon final : public Weapon {
 public:
  void Shoot(engine::Vec3 targetPoint) override;
};
