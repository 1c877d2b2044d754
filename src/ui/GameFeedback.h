#pragma once
// What the player hears, sees and feels of the level's big moments: the start, each step up or
// down the upgrade ladder (a rise also shows the "UPGRADE!" ribbon, _upgradeBanner's "Appear",
// punches the camera, _cameraAnimator's "Punch", and bursts _upgradeSparks over the object
// _sparksAt, the machine), and the end of the duel (a buzz at once, the sting when the result
// shows). Duel taps and swallowed pieces tick the vibration, at most ten times a second. Hits,
// explosions and the pieces' pops are played where they happen.

#include <optional>
#include <string_view>

#include "core/CustomCoroutine.h"
#include "platform/event/Subscriptions.h"
#include "platform/scene/Component.h"

namespace engine {
class AnimationController;
class ParticleEffect;
class SceneObject;
}  // namespace engine
class UpgradeManager;

class GameFeedback final : public engine::Component {
 public:
  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  void LevelStarted();
  void Upgraded(std::int32_t level);
  void PointsChanged(float points);
  void FightTap();
  // A short buzz, dropped when the last one was less than a tenth of a second ago.
  void Tick();
  void BurstSparks();
  void Won(float delay);
  void Lost(float delay);
  engine::Routine StingAfter(std::string_view sound, float delay);

  engine::Ref<UpgradeManager> _upgrades;
  engine::Ref<engine::AnimationController> _upgradeBanner;
  engine::Ref<engine::AnimationController> _cameraAnimator;
  engine::Ref<engine::ParticleEffect> _upgradeSparks;
  engine::Ref<engine::SceneObject> _sparksAt;
  double _lastTick = -1.0;
  std::int32_t _upgradeLevel = 0;
  CustomCoroutine<std::string_view, float> _sting{this, &GameFeedback::StingAfter};
  engine::Subscriptions _subscriptions;
};
