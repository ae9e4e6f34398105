#pragma once
// A scroll that raises the movement speed by 0.08, 0.1, 0.15 or 0.2 for a Common, Rare, Epic or
// Legendary pick, without a limit.

#include "Scrolls/ScrollSO.h"

class ScrollHyperspeed : public ScrollSO {
public:
    void Apply(PlayerStats& stats, Rarity rarity, int level) const override;
};
