/*
 * Follows the game state from look to look and fills one LevelRecord per level scene. Look
 * compares the current manager with the one it kept, starts a fresh visit when they differ, then
 * calls the Note methods that suit the state it finds. Each moment is taken once, guarded by a
 * flag or a negative time, however many looks fall in the same state. The record joins _records
 * only when a press can reach an end screen's button.
 */
#include "bot/LevelWatch.h"

#include "absorb/AbsorbRay.h"
#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerMovementController.h"
#include "player/UpgradeManager.h"
#include "ui/MenusManager.h"

namespace bot {

namespace {

// Points tried for a press that must reach an element, across each way of its box.
constexpr int kProbesAcross = 7;

}  // namespace

bool LevelWatch::Look() {
  GameStatesManager* manager = GameStatesManager::Instance.Get();
  if (manager == nullptr) return false;  // between scenes, or the boot scene
  const bool arrived = manager != _visit.manager.Get();
  if (arrived) Arrive(*manager);
  switch (manager->State()) {
    case GameState::MainMenu:
      break;
    case GameState::Gameplay:
      NoteTheStart();
      NoteTheUpgrade();
      break;
    case GameState::PrepareBossFight:
      NoteTheRoadsEnd();
      break;
    case GameState::BossFight:
      // Repeated in the later states in case no look fell in the preparation; roadOver lets only
      // the first call count.
      NoteTheRoadsEnd();
      if (_visit.duelStartedAt < 0) _visit.duelStartedAt = Now();
      break;
    case GameState::Finish:
      NoteTheRoadsEnd();
      NoteTheDuelsEnd();
      NoteTheEndScreen();
      break;
  }
  return arrived;
}

void LevelWatch::Arrive(GameStatesManager& manager) {
  _visit = Visit{};
  _visit.manager = &manager;
  // startedAt gets a value here too, so that times are counted from the arrival if no look finds
  // the level in play.
  _visit.arrivedAt = _visit.startedAt = Now();
  _visit.record.level = LevelManager::Instance ? LevelManager::Instance->CurrentLevel() : 0;
  _visit.record.scene = _engine.ActiveSceneIndex();
}

void LevelWatch::NoteTheStart() {
  if (_visit.playing) return;
  _visit.playing = true;
  _visit.startedAt = Now();
  _visit.machine = _engine.FindComponent<PlayerMovementController>();
  _visit.upgrades = _engine.FindComponent<UpgradeManager>();
}

// When the machine first stands at the top of its ladder, as the player sees it grow.
void LevelWatch::NoteTheUpgrade() {
  const UpgradeManager* upgrades = _visit.upgrades.Get();
  if (_visit.record.topAt >= 0 || upgrades == nullptr) return;
  if (upgrades->UpgradeLevel() == upgrades->UpgradesCount()) {
    // The top first seen at 13.4 in a level started at 2.0 gives 11.4.
    _visit.record.topAt = Now() - _visit.startedAt;
  }
}

void LevelWatch::NoteTheRoadsEnd() {
  if (_visit.roadOver) return;
  _visit.roadOver = true;
  _visit.record.road = Now() - _visit.startedAt;
  if (const UpgradeManager* upgrades = _visit.upgrades.Get()) {
    _visit.record.upgrade = upgrades->UpgradeLevel();
  }
  if (const AbsorbRay* ray = AbsorbRay::Instance.Get()) {
    _visit.record.pieces = ray->SwallowedPieces();
    _visit.record.hits = ray->SwallowedDamaging();
  }
}

void LevelWatch::NoteTheDuelsEnd() {
  // When no duel was seen the record keeps its -1, which the report line writes as null.
  if (_visit.duelOver || _visit.duelStartedAt < 0) return;
  _visit.duelOver = true;
  _visit.record.duel = Now() - _visit.duelStartedAt;
}

// The level ends for the player when the end screen's button shows.
void LevelWatch::NoteTheEndScreen() {
  // Cleared on each look at the end screen, so the button is offered only while a press can reach
  // it.
  _visit.endButton = nullptr;
  if (!_visit.menus) _visit.menus = _engine.FindComponent<MenusManager>();
  const MenusManager* menus = _visit.menus.Get();
  if (menus == nullptr) return;
  const engine::SceneObject* next = menus->NextButton();
  const engine::SceneObject* again = menus->PlayAgainButton();
  // The next button is tried first and means a win; failing that, a reachable play-again button
  // means a loss. With neither, the following look tries again.
  const bool won = next != nullptr && PointOn(*next);
  const engine::SceneObject* button = won ? next : again;
  if (button == nullptr || (!won && !PointOn(*button))) return;
  _visit.endButton = button;
  // The button above is refreshed on every look, but the record is added once.
  if (_visit.endSeenAt >= 0) return;
  _visit.endSeenAt = Now();
  _visit.record.won = won;
  _visit.record.seconds = Now() - _visit.startedAt;
  _records.push_back(_visit.record);
}

// Its middle, or failing that the first of a grid of points over its box, since other elements
// may lie over parts of it.
std::optional<engine::Vec2> LevelWatch::PointOn(const engine::SceneObject& object) const {
  const engine::UiSystem* ui = _engine.GetSystem<engine::UiSystem>();
  if (ui == nullptr) return std::nullopt;
  const std::optional<engine::UiBox> box = ui->ScreenBoxOf(object);
  if (!box) return std::nullopt;
  if (ui->ElementAt(box->Centre()) == &object) return box->Centre();
  for (int row = 0; row < kProbesAcross; ++row) {
    for (int column = 0; column < kProbesAcross; ++column) {
      // The points are the centres of a 7 by 7 grid, at shares from 0.5 / 7, about 0.07, to 6.5 /
      // 7, about 0.93, so none falls on the box's edge.
      const engine::Vec2 share((column + 0.5f) / kProbesAcross, (row + 0.5f) / kProbesAcross);
      const engine::Vec2 at = box->min + share * box->Size();
      if (ui->ElementAt(at) == &object) return at;
    }
  }
  return std::nullopt;
}

PlayerMovementController* LevelWatch::Machine() const {
  return _visit.machine.Get();
}

double LevelWatch::Now() const {
  return _engine.GetTime().Now();
}

}  // namespace bot
