/*
 * Sums strike counts the weapons keep themselves and counts bullets afresh from the scene's roots,
 * storing nothing between calls.
 */
#include "Struck.h"

#include "Inventory/Inventory.h"
#include "Inventory/WeaponSlot.h"
#include "Weapons/BulletBase.h"
#include "Weapons/MeleeWeapon.h"
#include "Weapons/WeaponBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace bench {

Struck StruckSoFar(const Inventory* inventory) {
    Struck sum;
    if (!inventory) return sum;
    for (const WeaponSlot& slot : inventory->Weapons()) {
        const WeaponBase* weapon = slot.Weapon();
        if (!weapon) continue;
        sum.all += weapon->Strikes();
        // Melee strikes enter both sums: 5 melee and 7 ranged give all 12, melee 5.
        if (dynamic_cast<const MeleeWeapon*>(weapon)) sum.melee += weapon->Strikes();
    }
    return sum;
}

std::size_t BulletsInFlight(const engine::Scene& scene) {
    std::size_t count = 0;
    for (const engine::Transform* root : scene.Roots()) {
        const engine::GameObject& o = root->gameObject();
        // A bullet parented under another object is not counted, nor one still listed while being
        // destroyed.
        count += !o.IsDestroying() && o.GetComponent<BulletBase>() ? 1u : 0u;
    }
    return count;
}

}  // namespace bench
