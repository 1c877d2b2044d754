#pragma once
// The final segment of a level: the arena where the machine meets the boss. Running into its
// entry collider prepares the fight; after a pause the duel runs.
//
// The duel is a tug of war on one balance, 0 (the boss has won) to 1 (the player has won),
// starting at 0.5: the boss lowers it by a rate per second, every fight tap raises it by a step,
// both chosen by the machine's upgrade level when the fight is prepared. The boss's rate grows
// by `_tickGrowth` every second the duel lasts, so that no duel drags on: a player who taps
// only about as fast as the boss pushes is worn down. Both sides' lasers end
// at one contact point, which the balance places on the line between their sources. The duel
// ends once the balance leaves (0, 1), tested after each frame's tick; the balance itself is
// never clamped.

#include <cstdint>
#include <vector>

#include "core/CustomCoroutine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/event/Subscriptions.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {
class ParticleEffect;
}
class BossController;
class BossFightProgressBar;
class CombatManager;
class GameStatesManager;
class PlayerMovementController;
class UpgradeManager;

class BossFightSegment final : public engine::Component {
 public:
  // Prepares the fight, once per loaded scene; called by the entry detector.
  void PrepareBossFight();
  void StartFight();
  // One fight tap: raises the balance; the outcome is tested only after the next tick.
  void Attack();
  // Sends the machine to the absorb point; it sets off after the delay.
  void MoveToAbsorbPosition(float delay);

  float PlayerAdvantage() const { return _playerAdvantage; }
  float CurrentTapDamage() const { return _currentTapDamage; }
  float CurrentTickDamage() const { return _currentTickDamage; }
  // The boss's rate now: its rate at the start, grown with the duel's time.
  float CurrentTick() const { return _currentTickDamage + _tickGrowth * _duelTime; }
  float TickGrowth() const { return _tickGrowth; }
  bool PreparedToFight() const { return _preparedToFight; }
  const std::vector<float>& TapDamages() const { return _tapDamages; }
  const std::vector<float>& TickDamages() const { return _tickDamages; }
  // The point on the line from the player's laser source to the boss's that a balance gives,
  // never beyond either source.
  engine::Vec3 ContactPoint(float balance) const;

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;
  void OnDisable() override;

 private:
  // The beams' hum sounds while they are drawn.
  void SetBeamHum(bool on);
  engine::Routine PreparingToFight(float duration);
  engine::Routine BossFighting();
  // Entry `level` of a per-level array; a short array was reported on the first frame and its
  // last entry stands in.
  static float DamageForLevel(const std::vector<float>& damages, std::int32_t level);
  void CheckDamagesCover(const char* name, const std::vector<float>& damages,
                         std::int32_t levels) const;
  void SetLazersActive(bool value);

  float _preparingToFightDuration = 1;
  // The delays the duel's outcome is announced with: the machine sets off toward the absorb
  // point after the first, the defeat screen comes after the second.
  float _winDelay = 0.6f;
  float _defeatDelay = 1;
  std::vector<float> _tickDamages;
  std::vector<float> _tapDamages;
  float _tickGrowth = 0;
  engine::Ref<BossController> _bossController;
  engine::Ref<CombatManager> _playerCombatManager;
  engine::Ref<CombatManager> _bossCombatManager;
  engine::Ref<PlayerMovementController> _playerMovement;
  engine::Ref<engine::SceneObject> _playerLookPoint;
  engine::Ref<engine::SceneObject> _absorbPoint;
  engine::Ref<engine::SceneObject> _playerLazerSource;
  engine::Ref<engine::SceneObject> _bossLazerSource;
  engine::Ref<engine::ParticleEffect> _contactEffect;
  engine::Ref<BossFightProgressBar> _progressBar;
  engine::Ref<UpgradeManager> _playerUpgrades;

  float _playerAdvantage = 0.5f;
  float _currentTapDamage = 0;
  float _currentTickDamage = 0;
  float _duelTime = 0;
  bool _preparedToFight = false;
  engine::SoundVoice _beamHum;
  engine::Ref<GameStatesManager> _statesManager;
  engine::Subscriptions _subscriptions;
  CustomCoroutine<float> _preparing{this, &BossFightSegment::PreparingToFight};
  CustomCoroutine<> _bossFight{this, &BossFightSegment::BossFighting};
};
