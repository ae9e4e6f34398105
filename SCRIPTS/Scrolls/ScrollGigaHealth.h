#pragma once
// A scroll that raises the maximum health (which also refills the health to the new maximum) by 5,
// 10, 15 or 20 for a Common, Rare, Epic or Legendary pick, without a limit.

#include "Scrolls/ScrollSO.h"

class ScrollGigaHealth : public ScrollSO {
public:
    void Apply(PlayerStats& stats, Rarity rarity, int level) const override;
};
