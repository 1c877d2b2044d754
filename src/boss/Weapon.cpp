/*
 * Gives weapons that do not override Shoot a harmless default.
 */
#include "boss/Weapon.h"

void Weapon::Shoot(engine::Vec3 /*targetPoint*/) {}
