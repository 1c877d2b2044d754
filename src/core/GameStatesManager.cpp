/*
 * Turns the moments of a level into events, a state and analytics reports. The level start sends
 * its report and sets the play timer going; a victory, a defeat or a manual restart stops the
 * timer and reports the seconds played. Without a LevelManager the reports and the timer are
 * skipped, while events and states carry on.
 */
#include "core/GameStatesManager.h"

#include <string>

#include "core/LevelManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace {

std::string LevelId(std::int32_t level) {
  return "level_" + std::to_string(level);
}

}  // namespace

// Instance is filled by OnCreate, so a call made earlier logs the same error; callers must handle
// nullptr.
GameStatesManager* GameStatesManager::Require(const engine::Component& user) {
  if (GameStatesManager* manager = Instance.Get()) return manager;
  engine::Log::Error(std::string(user.TypeName()) + " on \"" + user.Object().Path() +
                     "\": the scene has no GameStatesManager");
  return nullptr;
}

void GameStatesManager::OnCreate() {
  Instance = this;
  // Set directly, since SetState would see no change from the initial value and log nothing.
  _state = GameState::MainMenu;
  engine::Log::Info(std::string("game state ") + ToString(_state));
}

void GameStatesManager::SetState(GameState state) {
  if (state != _state) {
    engine::Log::Info(std::string("game state ") + ToString(_state) + " -> " + ToString(state));
  }
  _state = state;
}

void GameStatesManager::CallLevelStart() {
  // A state set by a subscriber during the event is overwritten with Gameplay once Raise returns.
  OnStartLevel.Raise();
  SetState(GameState::Gameplay);
  SendBeginLevelData();
}

void GameStatesManager::CallFinalSegment() {
  OnEnableFinalSegment.Raise();
}

void GameStatesManager::CallPrepareBossFight() {
  OnPrepareBossFight.Raise();
  SetState(GameState::PrepareBossFight);
}

void GameStatesManager::CallBossFight() {
  OnStartBossFight.Raise();
  SetState(GameState::BossFight);
}

void GameStatesManager::CallFightTap() {
  OnFightTap.Raise();
}

// Sends no report: that is left to CallVictory or CallDefeat, which set Finish again without a
// second log line.
void GameStatesManager::CallPostBossFight(float delay) {
  OnPostBossFight.Raise(delay);
  SetState(GameState::Finish);
}

void GameStatesManager::CallBossAbsorb() {
  OnAbsorbBoss.Raise();
}

void GameStatesManager::CallVictory(float delay) {
  OnVictory.Raise(delay);
  SetState(GameState::Finish);
  SendFinishLevelData(Win);
}

void GameStatesManager::CallDefeat(float delay) {
  OnDefeat.Raise(delay);
  SetState(GameState::Finish);
  SendFinishLevelData(Lose);
}

void GameStatesManager::SendRestartLevelData() {
  SendFinishLevelData(ManualRestart);
}

// Counts from the frame after the level start; never reset, since every level loads a fresh
// manager.
engine::Routine GameStatesManager::GameplayTimer() {
  // Has no end of its own, so it runs until SendFinishLevelData stops it.
  while (true) {
    co_await engine::WaitFrame{};
    _gameplayTime += GetTime().DeltaTime();
  }
}

void GameStatesManager::SendBeginLevelData() {
  if (!LevelManager::Instance) return;
  _reportedLevel = LevelManager::Instance->CurrentLevel();
  engine::Analytics::Sink().ReportLevelStart(LevelId(*_reportedLevel), true, "", "");
  _timer.Start();
}

void GameStatesManager::SendFinishLevelData(std::int32_t result) {
  if (!LevelManager::Instance) return;
  _timer.Stop();
  // 59.9 seconds are reported as 59.
  const auto playTime = static_cast<std::int32_t>(_gameplayTime);  // truncates toward zero
  // A won duel saves the progress before the victory is reported: the end names the level that
  // was started, not the one that follows it.
  const std::int32_t level =
      _reportedLevel ? *_reportedLevel : LevelManager::Instance->CurrentLevel();
  // After level 7 is won CurrentLevel can already be 8, yet this sends level_7.
  engine::Analytics::Sink().ReportLevelEnd(LevelId(level), result, playTime, "", "", "");
}
