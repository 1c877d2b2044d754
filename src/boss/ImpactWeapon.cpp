/*
 * Turns one shot into two effects placed on the line between muzzle and target, each facing the
 * other end. No projectile travels between them, and either effect may be absent without stopping
 * the other.
 */
#include "boss/ImpactWeapon.h"

#include <string>

#include "core/EffectsPool.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void ImpactWeapon::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_hitEffects", _hitEffects, engine::Required);
}

void ImpactWeapon::OnCreate() {
  _effect = GetComponent<engine::ParticleEffect>();
  if (!_effect) {
    engine::Log::Error(std::string(TypeName()) + " on \"" + Object().Path() +
                       "\": no particle effect on its object for the muzzle flash");
  }
}

void ImpactWeapon::Shoot(engine::Vec3 targetPoint) {
  const engine::Vec3 muzzle = Object().Position();
  if (engine::ParticleEffect* effect = _effect.Get()) {
    // The effect sits on the weapon's own object, so this turns the weapon itself toward the
    // target.
    effect->Object().SetRotation(engine::LookRotation(targetPoint - muzzle));
    effect->Play();
  }
  engine::ParticleEffect* hit = _hitEffects->GetObject();
  // With no effect from the pool, the shot still flashes but leaves no hit.
  if (hit == nullptr) return;
  engine::SceneObject& object = hit->Object();
  object.SetActive(true);
  object.SetPose(targetPoint, engine::LookRotation(muzzle - targetPoint));
}
