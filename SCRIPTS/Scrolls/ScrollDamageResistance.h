#pragma once
// A scroll that raises the damage resistance by 0.01, 0.02, 0.03 or 0.04 for a Common, Rare, Epic
// or Legendary pick, up to the stat block's cap of 0.9.

#include "Scrolls/ScrollSO.h"

class ScrollDamageResistance : public ScrollSO {
public:
    void Apply(PlayerStats& stats, Rarity rarity, int level) const override;
};
