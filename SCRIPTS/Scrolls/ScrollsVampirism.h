#pragma once
// A scroll that raises the chance per hit to regain health by 0.01, 0.03, 0.06 or 0.08 for a
// Common, Rare, Epic or Legendary pick, up to 1.

#include "Scrolls/ScrollSO.h"

class ScrollsVampirism : public ScrollSO {
public:
    void Apply(PlayerStats& stats, Rarity rarity, int level) const override;
};
