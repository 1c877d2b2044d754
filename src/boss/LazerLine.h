#pragma once
// The beam of the duel, drawn from the weapon to the contact point.

#include "boss/Weapon.h"

class LazerLine final : public Weapon {
 public:
  void Shoot(engine::Vec3 targetPoint) override;
};
