/*
 * Holds the player's weapons, scrolls and artifacts and reports each change to the inventory
 * display. The three Add methods share one path: look for the item among those held, raise its
 * level if it is there, otherwise add a new entry if there is room (artifacts have no limit), then
 * show the result. WouldAccept, GetItemLevel and GetAllowedItemsForLevelUp answer questions about
 * the same lists without changing them. The display is optional: without it the lists still
 * change. A weapon's or scroll's index in its list is also its slot on the display, so entries
 * must keep their order.
 */
#include "Inventory/Inventory.h"

#include <glm/gtc/quaternion.hpp>

#include "Artifacts/ArtifactSO.h"
#include "Inventory/InventoryUI.h"
#include "Player/PlayerStats.h"
#include "Scrolls/ScrollSO.h"
#include "Weapons/WeaponBase.h"
#include "Weapons/WeaponSO.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

constexpr const char* kLevelUpLine = " level up!";

int SlotIndex(std::size_t index) {
    return static_cast<int>(index);
}

}  // namespace

void Inventory::Inject(engine::Container& c) {
    _diContainer = c.Resolve<engine::Container>();
    _playerStats = c.Resolve<PlayerStats>();
}

void Inventory::Init() {
    InventoryUI* ui = _InventoryUI.Get();
    if (!ui) return;
    ui->Init();
    for (int slot = 0; slot < kWeaponSlots; ++slot) ui->SetWeaponSlotUnlock(slot);
    for (int slot = 0; slot < kScrollSlots; ++slot) ui->SetScrollSlotUnlock(slot);
}

// Compares definitions by address, so two definitions with equal contents count as different
// weapons. A slot whose weapon is gone is passed over, though it still counts towards the limit.
std::optional<std::size_t> Inventory::HeldWeapon(const WeaponSO& weaponSO) const {
    for (std::size_t i = 0; i < _weapons.size(); ++i) {
        const WeaponBase* weapon = _weapons[i].Weapon();
        if (weapon && weapon->WeaponSO() == &weaponSO) return i;
    }
    return std::nullopt;
}

// Matches by EntityName, unlike weapons and artifacts, so two scroll definitions that share a name
// share one slot.
std::optional<std::size_t> Inventory::HeldScroll(const ScrollSO& scrollSO) const {
    for (std::size_t i = 0; i < _scrolls.size(); ++i) {
        const ScrollSO* held = _scrolls[i].Scroll().ScrollSO();
        if (held && held->EntityName == scrollSO.EntityName) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> Inventory::HeldArtifact(const ArtifactSO& artifactSO) const {
    for (std::size_t i = 0; i < _artifacts.size(); ++i)
        if (_artifacts[i].Artifact().ArtifactSO() == &artifactSO) return i;
    return std::nullopt;
}

bool Inventory::AddWeapon(const WeaponSO* weaponSO, Rarity rarity) {
    engine::Log& log = GetEngine().GetLog();
    if (!weaponSO) {
        log.Warning("Inventory: no weapon to add");
        return false;
    }
    const std::optional<std::size_t> held = HeldWeapon(*weaponSO);
    // Only a new weapon needs a free slot: with every slot taken, a held one still levels up.
    if (!held && static_cast<int>(_weapons.size()) >= _maxWeapons) {
        log.Info("Inventory full!");
        return false;
    }
    if (held) {
        WeaponBase& weapon = *_weapons[*held].Weapon();
        // The rarity passed in plays no part here; it is used only when the weapon is first made.
        weapon.LevelUp();
        log.Info(weaponSO->EntityName + kLevelUpLine);
        if (InventoryUI* ui = _InventoryUI.Get()) ui->ShowWeapon(*weaponSO, weapon.Level(), SlotIndex(*held));
        return true;
    }
    WeaponBase* weapon = MakeWeapon(*weaponSO, rarity);
    if (!weapon) return false;
    _weapons.emplace_back(*weapon);
    if (InventoryUI* ui = _InventoryUI.Get())
        ui->ShowWeapon(*weaponSO, weapon->Level(), SlotIndex(_weapons.size() - 1));
    return true;
}

WeaponBase* Inventory::MakeWeapon(const WeaponSO& weaponSO, Rarity rarity) {
    engine::Log& log = GetEngine().GetLog();
    if (!_diContainer || !weaponSO.WeaponTemplate) {
        log.Warning("Inventory: the weapon " + weaponSO.name + " cannot be made");
        return nullptr;
    }
    engine::GameObject& copy = _diContainer->Instantiate(weaponSO.WeaponTemplate);
    WeaponBase* weapon = copy.GetComponent<WeaponBase>();
    if (!weapon) {
        log.Warning("Inventory: the template of " + weaponSO.name + " carries no weapon");
        // The copy has already been created, so it must be removed or an object without a use
        // would stay behind.
        GetEngine().Destroy(copy);
        return nullptr;
    }
    // A template that names no definition takes the one it was made for, so that a second
    // pick of it is recognised.
    if (!weapon->_WeaponSO) weapon->_WeaponSO = &weaponSO;
    engine::Transform* container = _WeaponsContainer.Get();
    if (!container) container = &transform();
    weapon->Init(*container, rarity);
    copy.transform().SetParent(container);
    // Reset after the parent is set, because local values are relative to it: the weapon sits
    // exactly on the container, and the quaternion, written w first, means no rotation.
    copy.transform().SetLocalPosition(glm::vec3(0.0f));
    copy.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return weapon;
}

bool Inventory::AddScroll(const ScrollSO* scrollSO, Rarity rarity) {
    engine::Log& log = GetEngine().GetLog();
    if (!scrollSO) {
        log.Warning("Inventory: no scroll to add");
        return false;
    }
    const std::optional<std::size_t> held = HeldScroll(*scrollSO);
    if (!held && static_cast<int>(_scrolls.size()) >= _maxScrolls) {
        log.Info("Scroll inventory full!");
        return false;
    }
    if (held) {
        ScrollSlot& slot = _scrolls[*held];
        // Unlike a weapon, a held scroll takes the new pick's rarity into its level-up.
        slot.LevelUp(rarity, _playerStats.Get());
        log.Info(scrollSO->EntityName + kLevelUpLine);
        if (InventoryUI* ui = _InventoryUI.Get())
            ui->ShowScroll(*scrollSO, slot.Scroll().Level(), SlotIndex(*held));
        return true;
    }
    _scrolls.emplace_back(ScrollWrapper(*scrollSO, rarity, _playerStats.Get()));
    if (InventoryUI* ui = _InventoryUI.Get()) ui->ShowScroll(*scrollSO, 1, SlotIndex(_scrolls.size() - 1));
    return true;
}

bool Inventory::AddArtifact(const ArtifactSO* artifactSO) {
    if (!artifactSO) {
        GetEngine().GetLog().Warning("Inventory: no artifact to add");
        return false;
    }
    int level = 1;
    if (const std::optional<std::size_t> held = HeldArtifact(*artifactSO)) {
        ArtifactWrapper& artifact = _artifacts[*held].Artifact();
        artifact.LevelUp();
        level = artifact.Level();
    } else {
        _artifacts.emplace_back(ArtifactWrapper(*artifactSO));
    }
    if (InventoryUI* ui = _InventoryUI.Get()) ui->ShowArtifact(*artifactSO, level);
    return true;
}

// Judges by room alone, with the same tests as the Add methods; a weapon whose template is missing
// still passes here. A null item fails every cast and gives false.
bool Inventory::WouldAccept(const EntitySO* item) const {
    if (const auto* weapon = dynamic_cast<const WeaponSO*>(item))
        return HeldWeapon(*weapon) || static_cast<int>(_weapons.size()) < _maxWeapons;
    if (const auto* scroll = dynamic_cast<const ScrollSO*>(item))
        return HeldScroll(*scroll) || static_cast<int>(_scrolls.size()) < _maxScrolls;
    return dynamic_cast<const ArtifactSO*>(item) != nullptr;
}

int Inventory::GetItemLevel(const EntitySO* item) const {
    if (dynamic_cast<const WeaponSO*>(item)) {
        // Matched by EntityName here and not by address as in HeldWeapon, so another definition
        // with the same name also reports this level.
        for (const WeaponSlot& slot : _weapons) {
            const WeaponBase* weapon = slot.Weapon();
            if (weapon && weapon->WeaponSO() && weapon->WeaponSO()->EntityName == item->EntityName)
                return weapon->Level();
        }
        return 0;
    }
    if (const auto* scroll = dynamic_cast<const ScrollSO*>(item)) {
        const std::optional<std::size_t> held = HeldScroll(*scroll);
        return held ? _scrolls[*held].Scroll().Level() : 0;
    }
    if (const auto* artifact = dynamic_cast<const ArtifactSO*>(item)) {
        const std::optional<std::size_t> held = HeldArtifact(*artifact);
        return held ? _artifacts[*held].Artifact().Level() : 0;
    }
    // A null item or another kind of entity also gives 0, the same answer as for an item that is
    // not held.
    return 0;
}

std::vector<const EntitySO*> Inventory::GetAllowedItemsForLevelUp() const {
    std::vector<const EntitySO*> items;
    // Weapons come first, then scrolls, each in the order they were taken; artifacts are left out.
    // No level limit is tested, and the list is empty while neither kind is held.
    for (const WeaponSlot& slot : _weapons)
        if (const WeaponBase* weapon = slot.Weapon(); weapon && weapon->WeaponSO())
            items.push_back(weapon->WeaponSO());
    for (const ScrollSlot& slot : _scrolls)
        if (const ScrollSO* scroll = slot.Scroll().ScrollSO()) items.push_back(scroll);
    return items;
}
