/*
 * Reads the running game through its singletons and component lookups and turns it into what a
 * replay carries over, compares and reports. Carried and Carry are the two ends of one named
 * value: the first reads the start request from the level manager, the second puts it back. Watch
 * drives its own LevelWatch and hands on the finished records in order, with _reported marking the
 * place reached.
 */
#include "bot/GameReplay.h"

#include <cstdio>

#include "boss/BossFightSegment.h"
#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerMovementController.h"
#include "player/UpgradeManager.h"

namespace bot {

namespace {

// The defeat's play-again button asks the next level scene to start by itself.
constexpr const char* kStartsByItself = "startsByItself";

}  // namespace

int GameReplay::Level() const {
  return LevelManager::Instance ? LevelManager::Instance->CurrentLevel() : 0;
}

engine::ReplayValues GameReplay::Carried() const {
  const LevelManager* levels = LevelManager::Instance.Get();
  return {{kStartsByItself, levels != nullptr && levels->StartsOnLoad() ? 1 : 0}};
}

// The result says whether the name is known, not whether anything was done: a value of 0, or no
// level manager, still gives true.
bool GameReplay::Carry(const std::string& name, std::int32_t value) {
  if (name != kStartsByItself) return false;
  if (LevelManager* levels = LevelManager::Instance.Get(); levels && value != 0) {
    levels->RequestStartOnLoad();
  }
  return true;
}

// Every number to its last bit (nine digits tell floats apart), so that equal text is equal
// state.
std::string GameReplay::Digest() const {
  const GameStatesManager* manager = GameStatesManager::Instance.Get();
  const PlayerMovementController* machine = _engine.FindComponent<PlayerMovementController>();
  const UpgradeManager* upgrades = _engine.FindComponent<UpgradeManager>();
  const BossFightSegment* duel = _engine.FindComponent<BossFightSegment>();
  const engine::Vec3 at = machine ? machine->Object().Position() : engine::Vec3(0.0f);
  // A float takes at most 15 characters in this format, so the text stays near 120 and fits. With
  // nothing found it reads state -1 and zeros.
  char text[200];
  std::snprintf(text, sizeof text, "state %d machine %.9g %.9g %.9g points %.9g balance %.9g",
                manager ? static_cast<int>(manager->State()) : -1, static_cast<double>(at.x),
                static_cast<double>(at.y), static_cast<double>(at.z),
                static_cast<double>(upgrades ? upgrades->CurrentPoints() : 0.0f),
                static_cast<double>(duel ? duel->PlayerAdvantage() : 0.0f));
  return text;
}

std::string GameReplay::Watch() {
  _watch.Look();
  // Hands out at most one record a call; an empty string means nothing new.
  if (_reported >= _watch.Records().size()) return "";
  return ToJsonLine(_watch.Records()[_reported++]);
}

std::unique_ptr<engine::ReplayGame> MakeGameReplay(engine::Engine& engine) {
  return std::make_unique<GameReplay>(engine);
}

}  // namespace bot
