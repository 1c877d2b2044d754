#pragma once
// Rockets for the rocket weapons. A rocket is free while its object is inactive: it deactivates
// its object when it explodes.

#include "boss/Rocket.h"
#include "core/ObjectsPool.h"

class RocketsPool final : public ObjectsPool<Rocket> {
 protected:
  bool Condition(Rocket& rocket) override { return !rocket.Object().ActiveSelf(); }
};
