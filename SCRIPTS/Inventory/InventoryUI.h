#pragma once
// The inventory panel: four weapon slots, four scroll slots and a row of artifact icons with
// their counts, shown exactly while the game is paused. The inventory tells it what to show
// ("LVL {0}" for weapons and scrolls, "x{0}" for artifacts); each artifact gets one icon, made
// from the icon template the first time it is taken, named after the artifact's asset and
// placed under the artifacts' parent in the order first taken.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

class EntitySO;
class GameManager;
class InventorySlotUI;
namespace engine {
class Container;
}

class InventoryUI : public engine::Component {
public:
    // The slot widgets: entry i shows weapon (scroll) slot i of the inventory (authored).
    std::vector<engine::Ref<InventorySlotUI>> _WeaponsSlots{4};
    std::vector<engine::Ref<InventorySlotUI>> _ScrollsSlots{4};
    // The parent of the artifact icons and their template (authored).
    engine::Ref<engine::Transform> _ItemsParrent;
    engine::Template _InventorySlotUITemplate;
    // The panel's root, shown and hidden by its active flag (authored).
    engine::Ref<engine::GameObject> _Canvas;

    void Inject(engine::Container& c) override;

    // Hides the panel and shows it on every pause, hides it on every resume, from now on.
    virtual void Init();
    // Shows the panel (true) or hides it.
    void ShowInventory(bool show);
    // Shows a slot widget as empty and open; an index outside the widgets is ignored.
    virtual void SetWeaponSlotUnlock(int slotID);
    virtual void SetScrollSlotUnlock(int slotID);
    // Shows an item with "LVL {level}" in a slot; an index outside the widgets is ignored.
    virtual void ShowWeapon(const EntitySO& weapon, int level, int slotIndex);
    virtual void ShowScroll(const EntitySO& scroll, int level, int slotIndex);
    // Shows an artifact with "x{level}" on its own icon, made the first time.
    virtual void ShowArtifact(const EntitySO& artifact, int level);

    // The artifact icons made so far, in the order first taken.
    const std::vector<engine::Ref<InventorySlotUI>>& ArtifactSlots() const { return _artifactSlots; }

private:
    static InventorySlotUI* Slot(const std::vector<engine::Ref<InventorySlotUI>>& slots, int index);
    // The artifact's icon, made when there is none; null when none can be made.
    InventorySlotUI* ArtifactIcon(const EntitySO& artifact);

    std::vector<engine::Ref<InventorySlotUI>> _artifactSlots;
    engine::Container* _diContainer = nullptr;
    engine::Ref<GameManager> _gameManager;
};
