#pragma once
// A held scroll in the inventory, owning its wrapper.

#include "Inventory/ScrollWrapper.h"

class ScrollSlot {
public:
    explicit ScrollSlot(ScrollWrapper scroll) : _scroll(scroll) {}

    ScrollWrapper& Scroll() { return _scroll; }
    const ScrollWrapper& Scroll() const { return _scroll; }
    void LevelUp(Rarity rarity, PlayerStats* playerStats) { _scroll.LevelUp(rarity, playerStats); }

private:
    ScrollWrapper _scroll;
};
