#pragma once
// The ray that the player's machine carries. It grows out of nothing when the level starts,
// takes every piece that its collider touches, spins them about itself while they fly to its
// pull point and shrink, and swallows each one that arrives: an ordinary piece earns its price,
// a damaging one explodes, shakes the machine and costs its damage. When the boss fight is
// prepared it shrinks away and lets go of what it still holds; after the fight it shows up once
// more to swallow the boss and then declares the victory.
//
// The container that holds the pieces being pulled holds nothing else: the final swallowing
// ends once it is empty.

#include <string>
#include <vector>

#include "core/CustomCoroutine.h"
#include "platform/audio/PitchStreak.h"
#include "platform/event/Subscriptions.h"
#include "platform/scene/Component.h"

class AbsorbablePart;
class DamageVisualization;
class GameStatesManager;
class UpgradeManager;
namespace engine {
class AnimationController;
class Collider;
class ParticleEffect;
}  // namespace engine

class AbsorbRay final : public engine::Component {
 public:
  inline static engine::Ref<AbsorbRay> Instance;

  // Takes a piece with a pull speed from the ordinary or the boss range.
  void AddAbsorbingPart(AbsorbablePart& part);
  void AddBossAbsorbingPart(AbsorbablePart& part);
  float GetPullSpeed();
  float GetBossPullSpeed();

  void EnableRay();
  void DisableRay();
  void EnableFinalRay();
  // Lets go of every piece: each goes back to its place, inactive, and earns nothing.
  void RefreshParts();

  const std::vector<engine::Ref<AbsorbablePart>>& AbsorbingParts() const { return _absorbingParts; }
  // What the ray has swallowed since the level began: ordinary pieces, and damaging ones.
  int SwallowedPieces() const { return _swallowedPieces; }
  int SwallowedDamaging() const { return _swallowedDamaging; }

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void TakePart(AbsorbablePart& part, float pullSpeed);
  void Swallow(AbsorbablePart& part);
  engine::Routine RayAppearing(bool enableWaveEffect);
  engine::Routine RayDisappearing();
  engine::Routine Absorbing();
  engine::Routine FinalAbsorbHandler();
  void SetWaveEffectShown(bool shown);

  engine::Ref<DamageVisualization> _damageHandler;
  engine::Ref<UpgradeManager> _upgrades;
  engine::Ref<engine::SceneObject> _absorbingPartsContainer;
  engine::Ref<engine::SceneObject> _pullPoint;
  engine::Ref<engine::SceneObject> _sourcePoint;
  engine::Ref<engine::Collider> _rayCollider;
  float _appearingSpeed = 2;
  float _minPullSpeed = 0.5f;
  float _maxPullSpeed = 2;
  float _rayRotationSpeed = 5;
  float _minBossPullSpeed = 5;
  float _maxBossPullSpeed = 8;
  float _decreaseThreshold = 0.2f;
  // The boss's swallowing lasts at least this long before the victory, which is announced with
  // the delay after it.
  float _finalAbsorbMinTime = 2;
  float _victoryDelay = 1;
  engine::Ref<engine::ParticleEffect> _waveEffect;
  // Feedback for every ordinary piece swallowed, both optional: a burst at the emitter and the
  // trigger "Pop" of an animator (the upgrade bar's line).
  engine::Ref<engine::ParticleEffect> _swallowEffect;
  engine::Ref<engine::AnimationController> _swallowPop;
  engine::PitchStreak _popStreak;  // a quick run of swallowed pieces pops higher and higher

  const std::string _damageItemTag = "Damaging";
  std::vector<engine::Ref<AbsorbablePart>> _absorbingParts;
  int _swallowedPieces = 0;
  int _swallowedDamaging = 0;
  std::vector<engine::Ref<AbsorbablePart>> _pass;  // the copy each pass walks, reused
  CustomCoroutine<bool> _rayAppear{this, &AbsorbRay::RayAppearing};
  CustomCoroutine<> _rayDisappear{this, &AbsorbRay::RayDisappearing};
  CustomCoroutine<> _absorbProcess{this, &AbsorbRay::Absorbing};
  CustomCoroutine<> _finalAbsorbing{this, &AbsorbRay::FinalAbsorbHandler};
  engine::Ref<GameStatesManager> _statesManager;
  engine::Subscriptions _subscriptions;
};
