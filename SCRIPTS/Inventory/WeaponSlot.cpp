/*
 * Forwards level-ups to a weapon behind a weak handle, doing nothing once it is gone.
 */
#include "Inventory/WeaponSlot.h"

#include "Weapons/WeaponBase.h"

WeaponSlot::WeaponSlot(WeaponBase& weapon) : _weapon(&weapon) {}

WeaponBase* WeaponSlot::Weapon() const {
    return _weapon.Get();
}

void WeaponSlot::LevelUp() {
    if (WeaponBase* weapon = _weapon.Get()) weapon->LevelUp();
}
