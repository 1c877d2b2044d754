#pragma once
// A rocket: flies straight to its destination at a fixed speed, keeping the heading it took at
// launch, and explodes there. Its object is deactivated at the explosion, which hands it back to
// its pool.
//
// The explosion pool lives outside the rocket; a rocket that a pool copies from its template
// during play has none, and only vanishes at its destination.

#include "core/CustomCoroutine.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

class EffectsPool;

class Rocket final : public engine::Component {
 public:
  // Explodes at once, inside the call, when launched within its explode distance of aimPoint.
  // A flight in progress is abandoned; the new one starts from where the rocket is.
  void Launch(engine::Vec3 aimPoint);

  void DescribeFields(engine::FieldVisitor& fields) override;

 private:
  engine::Routine Flying(engine::Vec3 destination);
  void Explode(engine::Vec3 destination);

  float _flightSpeed = 3;  // world units per second
  engine::Ref<EffectsPool> _explosionEffects;
  CustomCoroutine<engine::Vec3> _flight{this, &Rocket::Flying};
};
