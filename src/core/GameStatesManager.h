#pragma once
// The hub of a level: its state, one operation for each moment of the level, the game-wide
// events those operations raise, the play time and the level reports.
//
// Every operation raises its event first and sets the state afterwards, so subscribers still
// read the previous state; no operation checks the current state.

#include <optional>

#include "core/CustomCoroutine.h"
#include "core/GameState.h"
#include "platform/event/Event.h"
#include "platform/scene/Component.h"

class GameStatesManager final : public engine::Component {
 public:
  // The manager of the loaded level scene; reads as none once that scene is gone.
  inline static engine::Ref<GameStatesManager> Instance;

  // The scene's manager for a component that subscribes to it; a scene without one is
  // reported, naming the component, and nullptr is returned.
  static GameStatesManager* Require(const engine::Component& user);

  engine::Event<> OnStartLevel;
  engine::Event<> OnEnableFinalSegment;
  engine::Event<> OnPrepareBossFight;
  engine::Event<> OnStartBossFight;
  engine::Event<> OnAbsorbBoss;
  engine::Event<> OnFightTap;
  engine::Event<float> OnVictory;
  engine::Event<float> OnDefeat;
  engine::Event<float> OnPostBossFight;

  GameState State() const { return _state; }
  float GameplayTime() const { return _gameplayTime; }

  void CallLevelStart();
  void CallFinalSegment();
  void CallPrepareBossFight();
  void CallBossFight();
  void CallFightTap();
  void CallPostBossFight(float delay);
  void CallBossAbsorb();
  void CallVictory(float delay);
  void CallDefeat(float delay);
  void SendRestartLevelData();

  void OnCreate() override;

 private:
  enum Result : std::int32_t { Win = 0, Lose = 1, ManualRestart = 2 };

  engine::Routine GameplayTimer();
  void SetState(GameState state);
  void SendBeginLevelData();
  void SendFinishLevelData(std::int32_t result);

  GameState _state = GameState::MainMenu;
  float _gameplayTime = 0;
  std::optional<std::int32_t> _reportedLevel;  // the level of the start report, once sent
  CustomCoroutine<> _timer{this, &GameStatesManager::GameplayTimer};
};
