#include "ui/GameFeedback.h"

#include "core/GameSounds.h"
#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/ReducedMotion.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/scene/Fields.h"
#include "platform/time/Time.h"
#include "player/UpgradeManager.h"

namespace {

constexpr double kTickSpacing = 0.1;
constexpr int kTickMilliseconds = 12;
// Over the middle of the machine.
constexpr float kSparksHeight = 1.0f;

}  // namespace

void GameFeedback::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_upgradeBanner", _upgradeBanner);
  fields.Field("_cameraAnimator", _cameraAnimator);
  fields.Field("_upgradeSparks", _upgradeSparks);
  fields.Field("_sparksAt", _sparksAt);
}

void GameFeedback::OnFirstFrame() {
  // The sound and vibration systems join the engine now, at load, so that the first hit or
  // upgrade in play does not add one (the steady frame takes nothing from the heap).
  engine::AudioSystem::Of(GetEngine());
  engine::Haptics::Of(GetEngine());
  GameStatesManager* manager = GameStatesManager::Require(*this);
  if (!manager) return;
  _subscriptions.Subscribe(manager->OnStartLevel, this, &GameFeedback::LevelStarted);
  _subscriptions.Subscribe(manager->OnVictory, this, &GameFeedback::Won);
  _subscriptions.Subscribe(manager->OnDefeat, this, &GameFeedback::Lost);
  _subscriptions.Subscribe(manager->OnFightTap, this, &GameFeedback::FightTap);
  if (UpgradeManager* upgrades = GetEngine().FindComponent<UpgradeManager>()) {
    _upgrades = upgrades;
    _upgradeLevel = upgrades->UpgradeLevel();
    _subscriptions.Subscribe(upgrades->OnUpgrading, this, &GameFeedback::Upgraded);
    _subscriptions.Subscribe(upgrades->OnPointsChanged, this, &GameFeedback::PointsChanged);
  }
}

void GameFeedback::LevelStarted() {
  engine::AudioSystem::Of(GetEngine()).Play(sounds::kStart);
}

// A damage that finds no points to take raises the same level again: the hit says enough.
void GameFeedback::Upgraded(std::int32_t level) {
  if (level > _upgradeLevel) {
    engine::AudioSystem::Of(GetEngine()).Play(sounds::kUpgrade);
    engine::Haptics::Of(GetEngine()).Vibrate({35});
    _lastTick = GetTime().Now();
    if (_upgradeBanner) _upgradeBanner->SetTrigger("Appear");
    // Reduced motion keeps the camera still.
    if (_cameraAnimator && !engine::ReducedMotion::Of(GetEngine()).Enabled()) {
      _cameraAnimator->SetTrigger("Punch");
    }
    BurstSparks();
  } else if (level < _upgradeLevel) {
    engine::AudioSystem::Of(GetEngine()).Play(sounds::kDowngrade);
  }
  _upgradeLevel = level;
}

// A damage comes with the hit's own buzz, which the next tick leaves time to run.
void GameFeedback::PointsChanged(float points) {
  if (points > 0) {
    Tick();
  } else {
    _lastTick = GetTime().Now();
  }
}

void GameFeedback::FightTap() {
  Tick();
}

void GameFeedback::Tick() {
  const double now = GetTime().Now();
  if (_lastTick >= 0 && now - _lastTick < kTickSpacing) return;
  _lastTick = now;
  engine::Haptics::Of(GetEngine()).Vibrate({kTickMilliseconds});
}

void GameFeedback::BurstSparks() {
  engine::ParticleEffect* sparks = _upgradeSparks.Get();
  if (sparks == nullptr) return;
  if (const engine::SceneObject* at = _sparksAt.Get()) {
    sparks->Object().SetPosition(at->Position() + engine::Vec3(0, kSparksHeight, 0));
  }
  sparks->Play();
}

void GameFeedback::Won(float delay) {
  engine::Haptics::Of(GetEngine()).Vibrate({60, 60, 60, 60, 160});
  _sting.Start(sounds::kVictory, delay);
}

void GameFeedback::Lost(float delay) {
  engine::Haptics::Of(GetEngine()).Vibrate({400});
  _sting.Start(sounds::kDefeat, delay);
}

engine::Routine GameFeedback::StingAfter(std::string_view sound, float delay) {
  if (delay > 0) co_await engine::WaitSeconds{delay};
  engine::AudioSystem::Of(GetEngine()).Play(sound);
}
