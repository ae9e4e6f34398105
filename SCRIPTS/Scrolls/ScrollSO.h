#pragma once
// The abstract base of every scroll's definition asset. Each scroll class changes one stat of
// the stat block by a step that depends on the rarity of the pick; Apply is called once when the
// scroll is first taken and once more on every later pick.

#include "EntitySO.h"

class PlayerStats;

class ScrollSO : public EntitySO {
public:
    ~ScrollSO() override = 0;

    // Changes stats by one step of this scroll for rarity; level is the scroll's level after the
    // pick.
    virtual void Apply(PlayerStats& stats, Rarity rarity, int level) const = 0;
};

inline ScrollSO::~ScrollSO() = default;
