#pragma once
// A cannon: a muzzle flash at the weapon and a hit effect at the target.

#include "boss/ImpactWeapon.h"

class CannonWeapon final : public ImpactWeapon {};
