#pragma once
// The inventory panel: four weapon slots, four scroll slots and a row of artifacts with their
// counts, shown while the game is paused. The inventory tells it what to show; the panel's
// widgets come with the panel itself, and until then every call only keeps nothing.

#include "engine/core/Component.h"

class EntitySO;

class InventoryUI : public engine::Component {
public:
    // Hides the panel and follows the pause from now on.
    virtual void Init() {}
    // Shows one slot widget as empty and open.
    virtual void SetWeaponSlotUnlock(int slotID) { static_cast<void>(slotID); }
    virtual void SetScrollSlotUnlock(int slotID) { static_cast<void>(slotID); }
    // Shows an item with its level in a slot; an index outside the widgets is ignored.
    virtual void ShowWeapon(const EntitySO& weapon, int level, int slotIndex) {
        static_cast<void>(weapon), static_cast<void>(level), static_cast<void>(slotIndex);
    }
    virtual void ShowScroll(const EntitySO& scroll, int level, int slotIndex) {
        static_cast<void>(scroll), static_cast<void>(level), static_cast<void>(slotIndex);
    }
    // Shows an artifact with its count.
    virtual void ShowArtifact(const EntitySO& artifact, int level) {
        static_cast<void>(artifact), static_cast<void>(level);
    }
};
