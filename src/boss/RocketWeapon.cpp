#include "boss/RocketWeapon.h"

// Firing comes with the duel; until then the weapon is a part the upgrades show and hide.
void RocketWeapon::Shoot(engine::Vec3 /*targetPoint*/) {}
