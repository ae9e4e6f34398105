#pragma once
// A scroll that raises the critical multiplier by 0.01, 0.03, 0.06 or 0.09 for a Common, Rare,
// Epic or Legendary pick, without a limit.

#include "Scrolls/ScrollSO.h"

class ScrollFinalBoss : public ScrollSO {
public:
    void Apply(PlayerStats& stats, Rarity rarity, int level) const override;
};
