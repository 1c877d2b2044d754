#pragma once
// What the player hears and feels of the level's big moments: the start, each step up or down
// the upgrade ladder, and the end of the duel (a buzz at once, the sting when the result shows).
// Hits, explosions and the pieces' pops are played where they happen.

#include <optional>
#include <string_view>

#include "core/CustomCoroutine.h"
#include "platform/event/Subscriptions.h"
#include "platform/scene/Component.h"

class UpgradeManager;

class GameFeedback final : public engine::Component {
 public:
  void OnFirstFrame() override;

 private:
  void LevelStarted();
  void Upgraded(std::int32_t level);
  void Won(float delay);
  void Lost(float delay);
  engine::Routine StingAfter(std::string_view sound, float delay);

  engine::Ref<UpgradeManager> _upgrades;
  std::int32_t _upgradeLevel = 0;
  CustomCoroutine<std::string_view, float> _sting{this, &GameFeedback::StingAfter};
  engine::Subscriptions _subscriptions;
};
