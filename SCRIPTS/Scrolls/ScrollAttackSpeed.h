#pragma once
// A scroll that raises the attack speed, by which every weapon's cooldown is divided by 0.01,
// 0.02, 0.03 or 0.04 for a Common, Rare, Epic or Legendary pick, without a limit.

#include "Scrolls/ScrollSO.h"

class ScrollAttackSpeed : public ScrollSO {
public:
    void Apply(PlayerStats& stats, Rarity rarity, int level) const override;
};
