#pragma once
// A held weapon in the inventory: a weak handle to the weapon's scene object, which lives under
// the weapon container for the whole run.

#include "engine/core/Ref.h"

class WeaponBase;

class WeaponSlot {
public:
    explicit WeaponSlot(WeaponBase& weapon);

    // The weapon; null once its object was destroyed.
    WeaponBase* Weapon() const;
    void LevelUp();

private:
    engine::Ref<WeaponBase> _weapon;
};
