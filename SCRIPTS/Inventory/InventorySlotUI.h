#pragma once
// One slot widget of the inventory panel, or one artifact icon: the item's picture, its level or
// count text, and a lock picture that nothing shows.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class EntitySO;

class InventorySlotUI : public engine::Component {
public:
    // The item's picture, the level text and the lock picture (authored).
    engine::Ref<engine::Image> _ImageIcon;
    engine::Ref<engine::Text> _TextLevel;
    engine::Ref<engine::Image> _ImageLock;

    // Shows item's picture with textLevel; the lock is hidden.
    void SetItem(const EntitySO& item, std::string_view textLevel);
    // An empty open slot: no picture, no text, no lock; only the widget's own background shows.
    void SetUnLock();
};
