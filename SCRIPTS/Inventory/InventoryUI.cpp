/*
 * Turns the inventory's slot numbers and items into calls on slot widgets, and ties the panel's
 * visibility to the pause event. Weapons and scrolls go to authored widgets found by index,
 * artifacts to icons found by object name and created on demand. Inject has to run before Init,
 * which subscribes through the game manager resolved there, and before the first artifact, whose
 * icon needs the container.
 */
#include "Inventory/InventoryUI.h"

#include "EntitySO.h"
#include "GameManager.h"
#include "Inventory/InventorySlotUI.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

void InventoryUI::Inject(engine::Container& c) {
    _diContainer = c.Resolve<engine::Container>();
    _gameManager = c.Resolve<GameManager>();
}

void InventoryUI::Init() {
    ShowInventory(false);
    if (GameManager* gameManager = _gameManager.Get())
        gameManager->OnGamePaused.AddListener(*this, [this](bool paused) { ShowInventory(paused); });
}

void InventoryUI::ShowInventory(bool show) {
    if (engine::GameObject* canvas = _Canvas.Get()) canvas->SetActive(show);
}

InventorySlotUI* InventoryUI::Slot(const std::vector<engine::Ref<InventorySlotUI>>& slots, int index) {
    // Null also comes back when the entry exists but its widget is unset, so callers need a single
    // check.
    if (index < 0 || static_cast<std::size_t>(index) >= slots.size()) return nullptr;
    return slots[static_cast<std::size_t>(index)].Get();
}

void InventoryUI::SetWeaponSlotUnlock(int slotID) {
    if (InventorySlotUI* slot = Slot(_WeaponsSlots, slotID)) slot->SetUnLock();
}

void InventoryUI::SetScrollSlotUnlock(int slotID) {
    if (InventorySlotUI* slot = Slot(_ScrollsSlots, slotID)) slot->SetUnLock();
}

void InventoryUI::ShowWeapon(const EntitySO& weapon, int level, int slotIndex) {
    if (InventorySlotUI* slot = Slot(_WeaponsSlots, slotIndex)) slot->SetItem(weapon, engine::Format("LVL {0}", level));
}

void InventoryUI::ShowScroll(const EntitySO& scroll, int level, int slotIndex) {
    if (InventorySlotUI* slot = Slot(_ScrollsSlots, slotIndex)) slot->SetItem(scroll, engine::Format("LVL {0}", level));
}

void InventoryUI::ShowArtifact(const EntitySO& artifact, int level) {
    if (InventorySlotUI* icon = ArtifactIcon(artifact)) icon->SetItem(artifact, engine::Format("x{0}", level));
}

InventorySlotUI* InventoryUI::ArtifactIcon(const EntitySO& artifact) {
    // The object's name is the key: artifacts whose assets share a name share one icon, and an
    // icon renamed elsewhere is no longer found.
    for (const engine::Ref<InventorySlotUI>& slot : _artifactSlots)
        if (InventorySlotUI* icon = slot.Get(); icon && icon->gameObject().GetName() == artifact.name) return icon;
    if (!_diContainer || !_InventorySlotUITemplate) {
        GetEngine().GetLog().Warning("InventoryUI: no artifact icon can be made");
        return nullptr;
    }
    engine::GameObject& copy = _diContainer->Instantiate(_InventorySlotUITemplate, _ItemsParrent.Get());
    InventorySlotUI* icon = copy.GetComponent<InventorySlotUI>();
    if (!icon) {
        GetEngine().GetLog().Warning("InventoryUI: the artifact icon template carries no slot");
        // The copy already exists under the artifacts' parent, so leaving without destroying it
        // would keep a stray object there.
        GetEngine().Destroy(copy);
        return nullptr;
    }
    // Named before it is returned, because the next pick of this artifact finds the icon by this
    // name and would otherwise make a second one.
    copy.SetName(artifact.name);
    _artifactSlots.emplace_back(icon);
    return icon;
}
