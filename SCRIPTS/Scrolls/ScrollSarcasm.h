#pragma once
// A scroll that raises the chance of a critical hit by 0.01, 0.02, 0.03 or 0.04 for a Common,
// Rare, Epic or Legendary pick, up to 1.

#include "Scrolls/ScrollSO.h"

class ScrollSarcasm : public ScrollSO {
public:
    void Apply(PlayerStats& stats, Rarity rarity, int level) const override;
};
