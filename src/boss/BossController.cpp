/*
 * Turns the game's state events into visible changes on the boss: an animator trigger, two groups
 * of particle effects, and a switch between two models. The handlers hold no state of their own
 * and rely on the events arriving in the order prepare, start, outcome. Aiming stands apart from
 * the events, since the duel calls it directly with a new point each frame.
 */
#include "boss/BossController.h"

#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void BossController::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_icon", _icon);
  fields.Field("_animator", _animator, engine::Required);
  fields.Field("_lazersCharge", _lazersCharge);
  fields.Field("_lazersFiring", _lazersFiring);
  fields.Field("_badAxes", _badAxes);
  fields.Field("_aimingBones", _aimingBones);
  fields.Field("_fullVersion", _fullVersion, engine::Required);
  fields.Field("_shatteredVersion", _shatteredVersion, engine::Required);
}

const engine::AnimationController* BossController::Animator() const {
  return _animator.Get();
}

void BossController::OnFirstFrame() {
  _gameStates = GameStatesManager::Require(*this);
  // Without a state manager nothing is subscribed and the boss never wakes by itself, though AimAt
  // still works because it needs only the bones.
  if (!_gameStates) return;
  _subscriptions.Subscribe(_gameStates->OnPrepareBossFight, this, &BossController::EnableBoss);
  _subscriptions.Subscribe(_gameStates->OnStartBossFight, this, &BossController::StartFight);
  _subscriptions.Subscribe(_gameStates->OnPostBossFight, this,
                           &BossController::EnableAbsorbability);
  // A won duel reaches two handlers through the same event, one for the models and one for the
  // particles. A defeat is bound to the particle handler alone.
  _subscriptions.Subscribe(_gameStates->OnPostBossFight, this, &BossController::FinishFight);
  _subscriptions.Subscribe(_gameStates->OnDefeat, this, &BossController::FinishFight);
}

void BossController::AimAt(engine::Vec3 point) {
  for (const engine::Ref<engine::SceneObject>& boneRef : _aimingBones) {
    engine::SceneObject& bone = *boneRef;
    // The direction is measured from each bone's own position, so several bones converge on the
    // point instead of turning in parallel.
    const engine::Quat look = engine::LookRotation(point - bone.Position());
    if (!_badAxes) {
      bone.SetRotation(look);
      continue;
    }
    const engine::Vec3 angles = engine::QuatToEuler(look);
    // The roll has to be read before SetRotation overwrites it. Look angles of (10, 30, 0) on a
    // bone with roll 5 give (-10, 30, 5).
    const float roll = engine::QuatToEuler(bone.Rotation()).z;
    bone.SetRotation(engine::EulerToQuat(engine::Vec3(-angles.x, angles.y, roll)));
  }
}

void BossController::EnableBoss() {
  _animator->SetTrigger("Enable");
  PlayParticles(_lazersCharge);
}

void BossController::StartFight() {
  PlayParticles(_lazersFiring);
  StopParticles(_lazersCharge);
}

// Only the firing stops; after a lost duel the boss stays whole.
void BossController::FinishFight(float /*delay*/) {
  StopParticles(_lazersFiring);
}

// The swap happens at once; the delay is not used.
void BossController::EnableAbsorbability(float /*delay*/) {
  _fullVersion->SetActive(false);
  _shatteredVersion->SetActive(true);
}

void BossController::PlayParticles(const Effects& effects) {
  for (const engine::Ref<engine::ParticleEffect>& effect : effects) effect->Play();
}

void BossController::StopParticles(const Effects& effects) {
  for (const engine::Ref<engine::ParticleEffect>& effect : effects) effect->Stop();
}
