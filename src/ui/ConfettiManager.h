#pragma once
// The victory's confetti: the particle effects on the children of this object, collected in
// child order when it is created, all started after the victory's delay. With reduced motion
// every other one stays still and the rest fall at kReducedSpeed.

#include <vector>

#include "platform/event/Subscriptions.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

class ConfettiManager final : public engine::Component {
 public:
  static constexpr float kReducedSpeed = 0.6f;

  void EnableConfetti(float delay);
  const std::vector<engine::Ref<engine::ParticleEffect>>& Confetti() const { return _confetti; }

  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  engine::Routine EnablingConfetti(float delay);

  std::vector<engine::Ref<engine::ParticleEffect>> _confetti;
  engine::Subscriptions _subscriptions;
};
