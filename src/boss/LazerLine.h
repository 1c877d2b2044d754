#pragma once
// The beam of the duel, drawn from the weapon to the contact point. Its line is hidden until the
// side it belongs to opens fire, and it keeps its two points while hidden.

#include "boss/Weapon.h"

namespace engine {
class LineRenderer;
}

class LazerLine final : public Weapon {
 public:
  // The line runs from the laser's own world position to the target point.
  void Shoot(engine::Vec3 targetPoint) override;
  void SetLazerActive(bool value);

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;

 private:
  engine::Ref<engine::LineRenderer> _beamLine;
};
