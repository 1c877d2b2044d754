#include "ui/GameFeedback.h"

#include "core/GameSounds.h"
#include "core/GameStatesManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/Haptics.h"
#include "player/UpgradeManager.h"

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
  if (UpgradeManager* upgrades = GetEngine().FindComponent<UpgradeManager>()) {
    _upgrades = upgrades;
    _upgradeLevel = upgrades->UpgradeLevel();
    _subscriptions.Subscribe(upgrades->OnUpgrading, this, &GameFeedback::Upgraded);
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
  } else if (level < _upgradeLevel) {
    engine::AudioSystem::Of(GetEngine()).Play(sounds::kDowngrade);
  }
  _upgradeLevel = level;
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
