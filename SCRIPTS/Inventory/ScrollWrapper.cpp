/*
 * Applies a scroll's effect to the player's stats on construction and again on each level-up,
 * passing the current level.
 */
#include "Inventory/ScrollWrapper.h"

#include "Scrolls/ScrollSO.h"

ScrollWrapper::ScrollWrapper(const ::ScrollSO& scroll, ::Rarity rarity, PlayerStats* playerStats)
    : _scroll(&scroll), _rarity(rarity) {
    ApplyTo(playerStats, rarity);
}

void ScrollWrapper::LevelUp(::Rarity rarity, PlayerStats* playerStats) {
    // Raised before applying, so the second pick is applied with level 2.
    ++_level;
    ApplyTo(playerStats, rarity);
}

void ScrollWrapper::ApplyTo(PlayerStats* playerStats, ::Rarity rarity) const {
    if (_scroll && playerStats) _scroll->Apply(*playerStats, rarity, _level);
}
