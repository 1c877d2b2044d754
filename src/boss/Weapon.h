#pragma once
// What every weapon of the machine and of the boss is: something that shoots at a world point.
// Only the kinds derived from it are put on objects.

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

class Weapon : public engine::Component {
 public:
  // Does nothing here; each kind shoots in its own way.
  virtual void Shoot(engine::Vec3 targetPoint);

 protected:
  Weapon() = default;
};
