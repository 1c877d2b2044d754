/*
 * Passes the duel's commands on to one side's lasers and destroy effects. It keeps no record of
 * which lasers are on: each call walks the list again and tests every laser's object at that
 * moment.
 */
#include "boss/CombatManager.h"

#include "boss/DestroyEffect.h"
#include "boss/LazerLine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void CombatManager::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_destroyObject", _destroyObject);
  fields.Field("_lazers", _lazers);
  fields.Field("_destroyEffects", _destroyEffects);
}

void CombatManager::SetLazersActive(bool value) {
  for (const engine::Ref<LazerLine>& lazer : _lazers) {
    if (lazer->Object().ActiveInHierarchy()) lazer->SetLazerActive(value);
  }
}

void CombatManager::LazersFiring(engine::Vec3 aimPoint) {
  for (const engine::Ref<LazerLine>& lazer : _lazers) {
    if (lazer->Object().ActiveInHierarchy()) lazer->Shoot(aimPoint);
  }
}

// Each effect runs as a routine of its own component, a new run every call.
void CombatManager::PlayDestroyEffects() {
  for (const engine::Ref<DestroyEffect>& effect : _destroyEffects) effect->PlayEffect();
  // This happens in the same call, without waiting for the delays of the effects just started.
  if (engine::SceneObject* destroyed = _destroyObject.Get()) destroyed->SetActive(false);
}
