#include "boss/LazerLine.h"

// Firing comes with the duel; until then the weapon is a part the upgrades show and hide.
void LazerLine::Shoot(engine::Vec3 /*targetPoint*/) {}
