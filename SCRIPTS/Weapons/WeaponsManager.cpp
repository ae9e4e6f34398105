/*
 * Drives the held weapons and totals their damage, reaching the inventory through the player
 * controller on each call, so no weapon list is kept here. Ticking does not itself refresh the
 * total in the stat block.
 */
#include "Weapons/WeaponsManager.h"

#include "Inventory/Inventory.h"
#include "Player/PlayerController.h"
#include "Player/PlayerHealth.h"
#include "Player/PlayerStats.h"
#include "Weapons/WeaponBase.h"
#include "Weapons/WeaponSO.h"
#include "engine/container/Container.h"

void WeaponsManager::Inject(engine::Container& c) {
    _player = c.Resolve<PlayerController>();
    _playerStats = c.Resolve<PlayerStats>();
}

void WeaponsManager::Tick() {
    const PlayerController* player = _player.Get();
    if (!player) return;
    const PlayerHealth* health = player->PlayerHealthService();
    // A player without a health service counts as alive, so the weapons still attack.
    if (health && health->IsDead()) return;
    const Inventory* inventory = player->PlayerInventoryService();
    if (!inventory) return;
    // Walked by index: an attack never adds a weapon, but it may reach code that could.
    for (std::size_t i = 0; i < inventory->Weapons().size(); ++i)
        if (WeaponBase* weapon = inventory->Weapons()[i].Weapon()) weapon->Attack();
}

float WeaponsManager::TotalDamage() const {
    const PlayerController* player = _player.Get();
    const Inventory* inventory = player ? player->PlayerInventoryService() : nullptr;
    float sum = 0.0f;
    if (!inventory) return sum;
    for (const WeaponSlot& slot : inventory->Weapons()) {
        const WeaponBase* weapon = slot.Weapon();
        // A slot with no weapon, or a weapon with no definition, adds nothing; damage 10 at level
        // 3 adds 30.
        if (!weapon || !weapon->WeaponSO()) continue;
        sum += static_cast<float>(weapon->WeaponSO()->Damage * weapon->Level());
    }
    return sum;
}

// Must be called again after a weapon or level changes, since the total is pushed, not watched.
void WeaponsManager::UpdateTotalDamage() {
    if (PlayerStats* stats = _playerStats.Get()) stats->SetAttackDamage(TotalDamage());
}
