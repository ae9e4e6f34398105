#pragma once
// The definition asset of a weapon: the template of its scene object (which carries a
// MeleeWeapon or RangeWeapon naming this same asset), the time between attacks before the
// attack-speed factor, the reach, and the damage of one hit or one bullet.

#include "EntitySO.h"
#include "engine/core/Template.h"

class WeaponSO : public EntitySO {
public:
    engine::Template WeaponTemplate;
    float Cooldown = 1.0f;        // seconds
    float DistanceAttack = 1.0f;  // world units, from the weapon to the target's position
    int Damage = 0;
};
