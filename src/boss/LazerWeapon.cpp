#include "boss/LazerWeapon.h"

// Firing comes with the duel; until then the weapon is a part the upgrades show and hide.
void LazerWeapon::Shoot(engine::Vec3 /*targetPoint*/) {}
