/*
 * Carries pieces from their first touch to their reward. A touched piece calls AddAbsorbingPart,
 * while the boss hands its own over through AddBossAbsorbingPart; TakePart moves the piece under
 * the container and lists it in _absorbingParts. From there Absorbing pulls it once per physics
 * step, and Swallow settles what an arrived piece earns or costs. The game states drive two
 * opposing scale routines: growing ends by starting the pull, shrinking ends by stopping it and
 * releasing what is left. FinalAbsorbHandler watches the container empty and then calls the
 * victory.
 */
#include "absorb/AbsorbRay.h"

#include "absorb/AbsorbablePart.h"
#include "core/GameSounds.h"
#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "player/DamageVisualization.h"
#include "player/UpgradeManager.h"
#include "road/DamagingItem.h"

namespace {

// Room for every piece that a busy stretch of road can put in the ray's hands at once, so that
// taking pieces never grows the lists during play.
constexpr std::size_t kPartsReserve = 256;
// A piece closer than this to the pull point has arrived.
constexpr float kArrivalDistance = 0.1f;

}  // namespace

void AbsorbRay::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_damageHandler", _damageHandler, engine::Required);
  fields.Field("_upgrades", _upgrades, engine::Required);
  fields.Field("_absorbingPartsContainer", _absorbingPartsContainer, engine::Required);
  fields.Field("_pullPoint", _pullPoint, engine::Required);
  fields.Field("_sourcePoint", _sourcePoint, engine::Required);
  fields.Field("_rayCollider", _rayCollider, engine::Required);
  // The lower bound keeps zero out of the range: with it progress would stand still and neither
  // scale routine would end. At the default 2 a change of size takes 1 / 2 = 0.5 seconds.
  fields.Field("_appearingSpeed", _appearingSpeed, engine::Range{0.01, 1000});
  fields.Field("_minPullSpeed", _minPullSpeed, engine::Range{0.01, 1000});
  fields.Field("_maxPullSpeed", _maxPullSpeed, engine::Range{0.01, 1000});
  fields.Field("_rayRotationSpeed", _rayRotationSpeed, engine::Range{0, 1000});
  fields.Field("_minBossPullSpeed", _minBossPullSpeed, engine::Range{0.01, 1000});
  fields.Field("_maxBossPullSpeed", _maxBossPullSpeed, engine::Range{0.01, 1000});
  fields.Field("_decreaseThreshold", _decreaseThreshold, engine::kFraction);
  fields.Field("_finalAbsorbMinTime", _finalAbsorbMinTime, engine::Range{0, 600});
  fields.Field("_victoryDelay", _victoryDelay, engine::Range{0, 600});
  fields.Field("_waveEffect", _waveEffect);
  fields.Field("_swallowEffect", _swallowEffect);
  fields.Field("_swallowPop", _swallowPop);
}

void AbsorbRay::OnCreate() {
  Instance = this;
  _absorbingParts.reserve(kPartsReserve);
  _pass.reserve(kPartsReserve);
  if (_absorbingPartsContainer) _absorbingPartsContainer->ReserveChildren(kPartsReserve);
}

void AbsorbRay::OnFirstFrame() {
  Object().SetLocalScale(engine::Vec3(0.0f));
  _statesManager = GameStatesManager::Require(*this);
  if (!_statesManager) return;
  _subscriptions.Subscribe(_statesManager->OnStartLevel, this, &AbsorbRay::EnableRay);
  _subscriptions.Subscribe(_statesManager->OnPrepareBossFight, this, &AbsorbRay::DisableRay);
  _subscriptions.Subscribe(_statesManager->OnAbsorbBoss, this, &AbsorbRay::EnableFinalRay);
}

void AbsorbRay::OnFrame() {
  if (_sourcePoint) Object().SetPosition(_sourcePoint->Position());
}

float AbsorbRay::GetPullSpeed() {
  return GetEngine().GetRandom().Range(_minPullSpeed, _maxPullSpeed);
}

float AbsorbRay::GetBossPullSpeed() {
  return GetEngine().GetRandom().Range(_minBossPullSpeed, _maxBossPullSpeed);
}

void AbsorbRay::AddAbsorbingPart(AbsorbablePart& part) {
  TakePart(part, GetPullSpeed());
}

void AbsorbRay::AddBossAbsorbingPart(AbsorbablePart& part) {
  TakePart(part, GetBossPullSpeed());
}

void AbsorbRay::TakePart(AbsorbablePart& part, float pullSpeed) {
  if (!_absorbingPartsContainer || !_pullPoint) return;
  // InitiatePulling marks the piece as pulling, which keeps later trigger entries from listing it
  // again and keeps Absorbing from dropping it on the next pass. Without a container or pull point
  // the piece stays unmarked, free for a later touch.
  part.InitiatePulling(*_absorbingPartsContainer, pullSpeed, _pullPoint->LocalPosition());
  _absorbingParts.emplace_back(part);
}

void AbsorbRay::EnableRay() {
  _rayAppear.Start(true);
}

void AbsorbRay::DisableRay() {
  _rayDisappear.Start();
}

void AbsorbRay::EnableFinalRay() {
  _rayAppear.Start(false);
  _finalAbsorbing.Start();
}

void AbsorbRay::SetWaveEffectShown(bool shown) {
  if (_waveEffect) _waveEffect->Object().SetActive(shown);
}

void AbsorbRay::RefreshParts() {
  // A copy is walked because the erase below shifts the list. Absorbing uses the same buffer,
  // which works because neither holds it across a wait.
  _pass.assign(_absorbingParts.begin(), _absorbingParts.end());
  for (const engine::Ref<AbsorbablePart>& ref : _pass) {
    if (AbsorbablePart* part = ref.Get()) {
      part->Object().SetActive(false);
      part->Refresh();
    }
    std::erase(_absorbingParts, ref);
  }
}

// Each routine starts from the scale it finds, so a reversal half-way goes on smoothly.
engine::Routine AbsorbRay::RayAppearing(bool enableWaveEffect) {
  // Stopped first, since both routines write the same scale each frame and would fight over it.
  _rayDisappear.Stop();
  engine::SceneObject& self = Object();
  const engine::Vec3 start = self.LocalScale();
  float progress = 0;
  do {
    co_await engine::WaitFrame{};
    progress += _appearingSpeed * GetTime().DeltaTime();
    self.SetLocalScale(engine::Lerp(start, engine::Vec3(1.0f), progress));
  } while (progress < 1.0f);
  // A shrink switches the collider off, so until this line a ray that grows again takes nothing
  // new by touch.
  if (_rayCollider) _rayCollider->SetEnabled(true);
  if (enableWaveEffect) SetWaveEffectShown(true);
  _absorbProcess.Start();
}

engine::Routine AbsorbRay::RayDisappearing() {
  _rayAppear.Stop();
  engine::SceneObject& self = Object();
  float progress = 0;
  const engine::Vec3 start = self.LocalScale();
  // Off before the shrinking starts, so touch brings in no new piece. Pieces already held are
  // still pulled, and can still arrive and earn, until the pull stops below.
  if (_rayCollider) _rayCollider->SetEnabled(false);
  SetWaveEffectShown(false);
  while (progress < 1.0f) {
    co_await engine::WaitFrame{};
    progress += _appearingSpeed * GetTime().DeltaTime();
    self.SetLocalScale(engine::Lerp(start, engine::Vec3(0.0f), progress));
  }
  _absorbProcess.Stop();
  RefreshParts();
}

// The pass walks a copy, since arrivals leave the list while it goes and the physics hooks of
// other pieces may add to it between two passes.
engine::Routine AbsorbRay::Absorbing() {
  // Computed once per start and applied once per physics step, so the speed is in degrees per
  // step: the default 5 makes a full circle in 360 / 5 = 72 steps. A changed value counts from the
  // next start.
  const engine::Quat turn = engine::EulerToQuat({0.0f, _rayRotationSpeed, 0.0f});
  while (true) {
    co_await engine::WaitPhysicsStep{};
    if (!_absorbingPartsContainer || !_pullPoint) continue;
    engine::SceneObject& container = *_absorbingPartsContainer;
    container.SetLocalRotation(container.LocalRotation() * turn);
    const engine::Vec3 pullPoint = _pullPoint->LocalPosition();
    _pass.assign(_absorbingParts.begin(), _absorbingParts.end());
    for (const engine::Ref<AbsorbablePart>& ref : _pass) {
      AbsorbablePart* part = ref.Get();
      // Gone, or taken back into its place by its group: nothing left to pull.
      if (part == nullptr || !part->IsPulling()) {
        std::erase(_absorbingParts, ref);
        continue;
      }
      // Measured before the move, so a piece is swallowed on the step after it gets close. With a
      // step of 0.04, one at 0.12 is pulled to 0.08, and the next pass finds 0.08 < 0.1.
      const float distance = glm::distance(part->Object().LocalPosition(), pullPoint);
      if (distance < kArrivalDistance) {
        Swallow(*part);
        // Takes the piece out of the container, which FinalAbsorbHandler waits to see empty. It
        // follows Swallow, so that an ordinary piece is already hidden when it jumps back to its
        // place.
        part->Refresh();
        std::erase(_absorbingParts, ref);
      } else {
        part->Pull(pullPoint, distance, _decreaseThreshold);
      }
    }
  }
}

void AbsorbRay::Swallow(AbsorbablePart& part) {
  engine::SceneObject& piece = part.Object();
  // The tag alone decides the kind: a piece that has a DamagingItem but not the tag is treated as
  // ordinary and earns its price.
  if (!piece.CompareTag(_damageItemTag)) {
    ++_swallowedPieces;
    piece.SetActive(false);
    if (_upgrades) _upgrades->IncreaseUpgradeProgress(part.UpgradePrice());
    if (_swallowEffect) _swallowEffect->Play();
    if (_swallowPop) _swallowPop->SetTrigger("Pop");
    engine::AudioSystem::Of(GetEngine()).Play(sounds::kPop, 1.0f, _popStreak.Next(GetTime().Now()));
    return;
  }
  auto* item = piece.GetComponent<DamagingItem>();
  if (item == nullptr) {
    engine::Log::Error("Объект " + piece.Name() + " помечен тегом " + _damageItemTag +
                       ", но не имеет соответствующего компонента.");
    return;
  }
  ++_swallowedDamaging;
  item->Explode();
  if (_damageHandler) _damageHandler->SetRandomExplosionAnimation();
  if (_upgrades) _upgrades->DecreaseUpgradeProgress(item->Damage());
}

engine::Routine AbsorbRay::FinalAbsorbHandler() {
  // The container is empty until the first boss piece is handed over, so without this wait the
  // loop could end at once and the victory come before the swallowing began.
  co_await engine::WaitSeconds{_finalAbsorbMinTime};
  while (_absorbingPartsContainer && _absorbingPartsContainer->ChildCount() > 0) {
    co_await engine::WaitFrame{};
  }
  _rayDisappear.Start();
  if (_statesManager) _statesManager->CallVictory(_victoryDelay);
}
