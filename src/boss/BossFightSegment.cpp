/*
 * Runs the duel as two routines sharing one balance, `_playerAdvantage`. PrepareBossFight starts
 * the first, which announces the preparation, resets the balance, picks the damages, waits, opens
 * the beams and raises the start event. That event comes back through StartFight and launches the
 * second, which lowers the balance every frame and redraws the beams from it. Taps arrive between
 * frames through Attack and only add to the balance. When the loop ends, the side that lost plays
 * its destroy effects and the outcome is announced with its delay.
 */
#include "boss/BossFightSegment.h"

#include <string>

#include "boss/BossController.h"
#include "boss/BossFightProgressBar.h"
#include "boss/CombatManager.h"
#include "core/GameSounds.h"
#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "player/PlayerMovementController.h"
#include "player/UpgradeManager.h"

namespace {

constexpr float kStartBalance = 0.5f;

}  // namespace

void BossFightSegment::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_preparingToFightDuration", _preparingToFightDuration, engine::Range{0.01, 600});
  fields.Field("_winDelay", _winDelay, engine::Range{0, 600});
  fields.Field("_defeatDelay", _defeatDelay, engine::Range{0, 600});
  fields.Field("_tickDamages", _tickDamages, engine::kFraction);
  fields.Field("_tapDamages", _tapDamages, engine::kFraction);
  fields.Field("_tickGrowth", _tickGrowth, engine::kFraction);
  fields.Field("_bossController", _bossController, engine::Required);
  fields.Field("_playerCombatManager", _playerCombatManager, engine::Required);
  fields.Field("_bossCombatManager", _bossCombatManager, engine::Required);
  fields.Field("_playerMovement", _playerMovement, engine::Required);
  fields.Field("_playerLookPoint", _playerLookPoint, engine::Required);
  fields.Field("_absorbPoint", _absorbPoint, engine::Required);
  fields.Field("_playerLazerSource", _playerLazerSource, engine::Required);
  fields.Field("_bossLazerSource", _bossLazerSource, engine::Required);
  fields.Field("_contactEffect", _contactEffect, engine::Required);
  fields.Field("_progressBar", _progressBar, engine::Required);
  fields.Field("_playerUpgrades", _playerUpgrades, engine::Required);
}

// Runs when the road generator places the segment, before the machine can reach it.
void BossFightSegment::OnFirstFrame() {
  _statesManager = GameStatesManager::Require(*this);
  if (_statesManager) {
    _subscriptions.Subscribe(_statesManager->OnStartBossFight, this, &BossFightSegment::StartFight);
    _subscriptions.Subscribe(_statesManager->OnFightTap, this, &BossFightSegment::Attack);
    _subscriptions.Subscribe(_statesManager->OnPostBossFight, this,
                             &BossFightSegment::MoveToAbsorbPosition);
  }
  _progressBar->SetBossIcon(_bossController->Icon());
  // Levels count from 0, so 3 upgrades need 4 entries, for levels 0 to 3.
  const std::int32_t levels = _playerUpgrades->UpgradesCount() + 1;
  CheckDamagesCover("_tapDamages", _tapDamages, levels);
  CheckDamagesCover("_tickDamages", _tickDamages, levels);
}

void BossFightSegment::CheckDamagesCover(const char* name, const std::vector<float>& damages,
                                         std::int32_t levels) const {
  // A short array is only reported and the fight still runs, because DamageForLevel copes with it.
  // Extra entries pass without a message.
  if (damages.size() >= static_cast<std::size_t>(levels)) return;
  engine::Log::Error("BossFightSegment on \"" + Object().Path() + "\": \"" + name + "\" has " +
                     std::to_string(damages.size()) + " entries for " + std::to_string(levels) +
                     " upgrade levels");
}

float BossFightSegment::DamageForLevel(const std::vector<float>& damages, std::int32_t level) {
  // This test must come first, because `size() - 1` on an empty array would wrap around to a huge
  // index.
  if (damages.empty()) return 0;
  const std::size_t last = damages.size() - 1;
  const std::size_t index = level < 0 ? 0 : static_cast<std::size_t>(level);
  // With three entries, level 5 is held to index 2 and gets the last one, and a negative level
  // gets the first.
  return damages[index < last ? index : last];
}

void BossFightSegment::PrepareBossFight() {
  if (_preparedToFight) return;
  _preparing.Start(_preparingToFightDuration);
  _preparedToFight = true;
}

void BossFightSegment::StartFight() {
  _bossFight.Start();
}

void BossFightSegment::Attack() {
  // The sum may pass 1 without ending the duel at once. From 0.99, a tap of 0.02 gives 1.01, and a
  // following tick of 0.03 brings it back to 0.98, so the duel goes on. The beams move to the new
  // balance on the next frame.
  _playerAdvantage += _currentTapDamage;
  _progressBar->SetBarValue(_playerAdvantage);
  engine::AudioSystem::Of(GetEngine()).Play(sounds::kDuelTap, 1.0f, DuelTapPitch(_playerAdvantage));
}

// A level left in the duel (a restart) leaves no hum behind.
void BossFightSegment::OnDisable() {
  SetBeamHum(false);
}

void BossFightSegment::SetBeamHum(bool on) {
  engine::AudioSystem& audio = engine::AudioSystem::Of(GetEngine());
  // The check keeps a repeated call from starting a second voice and losing the handle needed to
  // stop the first.
  if (on && !audio.IsPlaying(_beamHum)) _beamHum = audio.Play(sounds::kBeamHum, 0.6f);
  if (!on) {
    audio.Stop(_beamHum);
    _beamHum = {};
  }
}

void BossFightSegment::MoveToAbsorbPosition(float delay) {
  _playerMovement->SetAbsorbBossPosition(_absorbPoint->Position(), delay);
}

engine::Vec3 BossFightSegment::ContactPoint(float balance) const {
  const engine::Vec3 player = _playerLazerSource->Position();
  const engine::Vec3 boss = _bossLazerSource->Position();
  // The balance can overshoot its ends, so it is clamped here for drawing only. With sources 10
  // units apart, 0.25 lies 2.5 units from the player's, and 1.03 lies exactly at the boss's.
  return player + (boss - player) * engine::Clamp01(balance);
}

void BossFightSegment::SetLazersActive(bool value) {
  _playerCombatManager->SetLazersActive(value);
  _bossCombatManager->SetLazersActive(value);
  SetBeamHum(value);
}

// The first step runs inside PrepareBossFight, that is inside the detector's contact hook.
engine::Routine BossFightSegment::PreparingToFight(float duration) {
  _playerMovement->LookAtPoint(_playerLookPoint->Position());
  if (_statesManager) _statesManager->CallPrepareBossFight();
  _playerAdvantage = kStartBalance;
  _progressBar->SetBarValue(kStartBalance);
  // The level is read once, here, so an upgrade gained later would not change the damages of this
  // duel.
  const std::int32_t level = _playerUpgrades->UpgradeLevel();
  _currentTapDamage = DamageForLevel(_tapDamages, level);
  _currentTickDamage = DamageForLevel(_tickDamages, level);

  co_await engine::WaitSeconds{duration};
  // The beams open at the middle of the line, so that their first frame draws no stale points.
  const engine::Vec3 contact = ContactPoint(kStartBalance);
  _playerCombatManager->LazersFiring(contact);
  _bossCombatManager->LazersFiring(contact);
  _contactEffect->Object().SetPosition(contact);
  SetLazersActive(true);
  _contactEffect->Play();
  // Its event starts the duel, whose first step runs inside this call.
  if (_statesManager) _statesManager->CallBossFight();
}

engine::Routine BossFightSegment::BossFighting() {
  // The outcome is tested before each wait, so the frame that decides the duel still updates the
  // bar and beams before the loop ends.
  while (_playerAdvantage > 0.0f && _playerAdvantage < 1.0f) {
    co_await engine::WaitFrame{};
    _duelTime += GetTime().DeltaTime();
    // The duel's time is advanced first, so the growth includes this frame. A starting rate of 0.1
    // with growth 0.02 reaches 0.2 after 5 seconds, and a frame of 0.02 seconds then takes 0.004
    // off the balance. Scaling by the frame time keeps the push from depending on the frame rate.
    _playerAdvantage -= CurrentTick() * GetTime().DeltaTime();
    _progressBar->SetBarValue(_playerAdvantage);

    const engine::Vec3 contact = ContactPoint(_playerAdvantage);
    _playerCombatManager->LazersFiring(contact);
    _bossCombatManager->LazersFiring(contact);
    _bossController->AimAt(contact);
    _contactEffect->Object().SetPosition(contact);
  }
  if (_playerAdvantage >= 1.0f) {
    if (_statesManager) _statesManager->CallPostBossFight(_winDelay);
    _bossCombatManager->PlayDestroyEffects();
    engine::AudioSystem::Of(GetEngine()).Play(sounds::kBossDestroyed);
    // Progress is saved only on a win, and the step is skipped when no level manager exists.
    if (LevelManager* levels = LevelManager::Instance.Get()) levels->SaveProgress();
  } else {
    if (_statesManager) _statesManager->CallDefeat(_defeatDelay);
    _playerCombatManager->PlayDestroyEffects();
  }
  // Both outcomes come through here, which also silences the hum.
  SetLazersActive(false);
  _contactEffect->Stop();
}
