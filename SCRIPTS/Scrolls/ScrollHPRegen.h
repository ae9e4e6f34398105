#pragma once
// A scroll that raises the health regained per regeneration tick by 1, 2, 3 or 4 for a Common,
// Rare, Epic or Legendary pick, without a limit.

#include "Scrolls/ScrollSO.h"

class ScrollHPRegen : public ScrollSO {
public:
    void Apply(PlayerStats& stats, Rarity rarity, int level) const override;
};
