#pragma once
// One side of the duel: its lasers and the effects that play when it loses. Only the lasers
// whose objects are active in the hierarchy take part, so a laser on an upgrade part fires once
// that upgrade has been reached and the others keep whatever visibility they had.

#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

class DestroyEffect;
class LazerLine;

class CombatManager final : public engine::Component {
 public:
  void SetLazersActive(bool value);
  // Draws the side's lasers from their sources to the aim point.
  void LazersFiring(engine::Vec3 aimPoint);
  // Every destroy effect after its own delay, then the destroyed object, if any, is hidden.
  void PlayDestroyEffects();

  void DescribeFields(engine::FieldVisitor& fields) override;

 private:
  engine::Ref<engine::SceneObject> _destroyObject;
  std::vector<engine::Ref<LazerLine>> _lazers;
  std::vector<engine::Ref<DestroyEffect>> _destroyEffects;
};
