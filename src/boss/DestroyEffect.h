#pragma once
// One of the explosions of a side that lost the duel: the particle effect on its own object,
// played after a delay. Several with different delays make a chain of blasts. The effect's
// object must not sit under the side's destroyed object, which is hidden as the chain starts.

#include "platform/scene/Component.h"

namespace engine {
class ParticleEffect;
}

class DestroyEffect final : public engine::Component {
 public:
  float Delay() const { return _delay; }
  // Starts a new delayed play with this effect's own delay.
  void PlayEffect();
  engine::Routine PlayWithDelay(float delay);

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;

 private:
  float _delay = 0;  // seconds after the duel is lost
  engine::Ref<engine::ParticleEffect> _effect;
};
