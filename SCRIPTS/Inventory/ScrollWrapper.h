#pragma once
// A held scroll: the definition of its first pick, how often it was taken, and the rarity of the
// first pick (kept, read by nothing: every pick applies its own rarity). Made on the first pick,
// which it applies at once; each level-up applies one more step of the held definition.

#include "Rarity.h"

class PlayerStats;
class ScrollSO;

class ScrollWrapper {
public:
    ScrollWrapper(const ::ScrollSO& scroll, ::Rarity rarity, PlayerStats* playerStats);

    const ::ScrollSO* ScrollSO() const { return _scroll; }
    void SetScrollSO(const ::ScrollSO* scroll) { _scroll = scroll; }
    int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }
    ::Rarity Rarity() const { return _rarity; }
    void SetRarity(::Rarity rarity) { _rarity = rarity; }

    // One more pick, at rarity: the level goes up and the scroll applies its step once more.
    void LevelUp(::Rarity rarity, PlayerStats* playerStats);

private:
    void ApplyTo(PlayerStats* playerStats, ::Rarity rarity) const;

    const ::ScrollSO* _scroll;
    int _level = 1;
    ::Rarity _rarity;
};
