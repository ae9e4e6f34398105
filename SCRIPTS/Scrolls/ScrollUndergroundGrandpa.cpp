/*
 * A pick has no effect on the stats, at any rarity.
 */
#include "Scrolls/ScrollUndergroundGrandpa.h"

void ScrollUndergroundGrandpa::Apply(PlayerStats&, Rarity, int) const {}
