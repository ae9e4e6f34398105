#pragma once
// A scroll without an effect: its picks take a scroll slot and level up like any other scroll,
// and change no stat.

#include "Scrolls/ScrollSO.h"

class ScrollBassBooster : public ScrollSO {
public:
    void Apply(PlayerStats& stats, Rarity rarity, int level) const override;
};
