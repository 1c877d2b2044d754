#pragma once
// A weapon that flashes at its muzzle and lands a hit effect at the target at once: the cannon
// and the laser emitter, which differ only in their look. The flash is the particle effect on
// the weapon's own object; the hit effects come from a pool.

#include "boss/Weapon.h"

namespace engine {
class ParticleEffect;
}
class EffectsPool;

class ImpactWeapon : public Weapon {
 public:
  void Shoot(engine::Vec3 targetPoint) override;

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;

 protected:
  ImpactWeapon() = default;

 private:
  engine::Ref<EffectsPool> _hitEffects;
  engine::Ref<engine::ParticleEffect> _effect;
};
