#pragma once
// The definition asset of a weapon.

#include "EntitySO.h"

class WeaponSO : public EntitySO {
public:
    // The weapon's own fields (damage, cooldown, template...) come with the weapons.
};
