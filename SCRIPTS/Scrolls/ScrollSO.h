#pragma once
// The abstract base of every scroll's definition asset; each scroll class changes one stat.

#include "EntitySO.h"

class ScrollSO : public EntitySO {
public:
    ~ScrollSO() override = 0;
    // The scrolls' steps by rarity and their effect on the stat block come with the scrolls.
};

inline ScrollSO::~ScrollSO() = default;
