#pragma once
// What the player has collected in the run: up to four weapons, up to four scrolls and any
// number of artifacts, each with a level that counts how often it was taken. Taking a held item
// again levels it up. A weapon is held when its own definition is the asset taken, a scroll when
// its definition has the same EntityName, an artifact when it is the same asset. Nothing is ever
// removed. The inventory keeps the inventory panel up to date.

#include <optional>
#include <vector>

#include "Inventory/ArtifactSlot.h"
#include "Inventory/ScrollSlot.h"
#include "Inventory/WeaponSlot.h"
#include "Rarity.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class ArtifactSO;
class EntitySO;
class InventoryUI;
class PlayerStats;
class ScrollSO;
class WeaponSO;
namespace engine {
class Container;
}

class Inventory : public engine::Component {
public:
    // The slots of each kind, as many as the inventory panel shows.
    static constexpr int kWeaponSlots = 4;
    static constexpr int kScrollSlots = 4;

    // The parent of every held weapon's object, and the inventory panel (authored).
    engine::Ref<engine::Transform> _WeaponsContainer;
    engine::Ref<InventoryUI> _InventoryUI;

    int MaxWeapons() const { return _maxWeapons; }
    void SetMaxWeapons(int count) { _maxWeapons = count; }
    int MaxScrolls() const { return _maxScrolls; }
    void SetMaxScrolls(int count) { _maxScrolls = count; }
    // The held items, in the order first taken.
    const std::vector<WeaponSlot>& Weapons() const { return _weapons; }
    const std::vector<ScrollSlot>& Scrolls() const { return _scrolls; }
    const std::vector<ArtifactSlot>& Artifacts() const { return _artifacts; }

    void Inject(engine::Container& c) override;

    // Once per run, before the starting weapon: the panel is set up with every slot empty.
    void Init();

    // Each adds the item, or levels it up when held; false when it was refused: a new weapon or
    // scroll while its slots are full ("Inventory full!", "Scroll inventory full!"), a missing
    // item or a weapon whose template cannot be made (with a warning). rarity is used only by
    // scrolls.
    bool AddWeapon(const WeaponSO* weaponSO, Rarity rarity);
    bool AddScroll(const ScrollSO* scrollSO, Rarity rarity);
    bool AddArtifact(const ArtifactSO* artifactSO);

    // Whether taking item would add it or level it up, never refuse it: held weapons and
    // scrolls, artifacts, and new weapons or scrolls while their slots are free. False for a
    // missing item or one of no known kind. What may be offered is drawn among these.
    bool WouldAccept(const EntitySO* item) const;

    // The level of the held item, 0 when it is not held (weapons and scrolls are looked up by
    // EntityName, artifacts by asset).
    int GetItemLevel(const EntitySO* item) const;

    // The held weapons' definitions, then the held scrolls', in the order first taken.
    std::vector<const EntitySO*> GetAllowedItemsForLevelUp() const;

private:
    // The slot holding each item, matched as its Add operation matches it.
    std::optional<std::size_t> HeldWeapon(const WeaponSO& weaponSO) const;
    std::optional<std::size_t> HeldScroll(const ScrollSO& scrollSO) const;
    std::optional<std::size_t> HeldArtifact(const ArtifactSO& artifactSO) const;
    // Makes a new weapon from its template under the weapon container; null when it cannot.
    WeaponBase* MakeWeapon(const WeaponSO& weaponSO, Rarity rarity);

    int _maxWeapons = kWeaponSlots;
    int _maxScrolls = kScrollSlots;
    std::vector<WeaponSlot> _weapons;
    std::vector<ScrollSlot> _scrolls;
    std::vector<ArtifactSlot> _artifacts;

    engine::Container* _diContainer = nullptr;
    engine::Ref<PlayerStats> _playerStats;
};
