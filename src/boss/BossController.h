#pragma once
// The boss's look through the fight: it wakes and charges its lasers when the fight is
// prepared, fires once the duel starts, stops when the duel is decided, turns its aiming bones
// to the beams' contact point, and after a won duel swaps its intact model for the shattered
// one whose pieces the ray swallows.

#include <string>
#include <vector>

#include "platform/event/Subscriptions.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {
class AnimationController;
class ParticleEffect;
}  // namespace engine
class GameStatesManager;

class BossController final : public engine::Component {
 public:
  using Effects = std::vector<engine::Ref<engine::ParticleEffect>>;

  // The name of the boss's picture, for the duel's bar.
  const std::string& Icon() const { return _icon; }
  // Its own animations: asleep, waking, and idle once awake.
  const engine::AnimationController* Animator() const;

  // Turns every aiming bone toward the point. With bad axes a bone follows the point's heading,
  // takes the opposite pitch and keeps its own roll: for bones modelled facing backwards.
  void AimAt(engine::Vec3 point);

  void EnableBoss();
  void StartFight();
  void FinishFight(float delay);
  void EnableAbsorbability(float delay);
  static void PlayParticles(const Effects& effects);
  static void StopParticles(const Effects& effects);

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  std::string _icon;  // picture of the boss on the duel's bar
  engine::Ref<engine::AnimationController> _animator;
  Effects _lazersCharge;
  Effects _lazersFiring;
  bool _badAxes = false;  // bones modelled flipped: mirrored pitch, own roll
  std::vector<engine::Ref<engine::SceneObject>> _aimingBones;
  engine::Ref<engine::SceneObject> _fullVersion;
  engine::Ref<engine::SceneObject> _shatteredVersion;

  engine::Ref<GameStatesManager> _gameStates;
  engine::Subscriptions _subscriptions;
};
