#pragma once
// A laser emitter: a flash at the weapon and a hit effect at the target.

#include "boss/ImpactWeapon.h"

class LazerWeapon final : public ImpactWeapon {};
