/*
 * Switches one slot widget between filled and empty by changing its contents and toggling the
 * objects that carry its parts; a part left unset is skipped.
 */
#include "Inventory/InventorySlotUI.h"

#include <string>

#include "EntitySO.h"
#include "engine/core/GameObject.h"

namespace {

// Toggles the part's whole object, so anything else on that object disappears with it.
void SetShown(engine::Component* part, bool shown) {
    if (part) part->gameObject().SetActive(shown);
}

}  // namespace

void InventorySlotUI::SetItem(const EntitySO& item, std::string_view textLevel) {
    if (engine::Image* icon = _ImageIcon.Get()) icon->SetPicture(item.EntityIcon);
    if (engine::Text* text = _TextLevel.Get()) text->SetText(textLevel);
    SetShown(_TextLevel.Get(), true);
    SetShown(_ImageLock.Get(), false);
    SetShown(_ImageIcon.Get(), true);
}

void InventorySlotUI::SetUnLock() {
    if (engine::Image* icon = _ImageIcon.Get()) icon->SetPicture(std::string());
    if (engine::Text* text = _TextLevel.Get()) text->SetText("");
    SetShown(_TextLevel.Get(), false);
    SetShown(_ImageLock.Get(), false);
    SetShown(_ImageIcon.Get(), false);
}
