/*
 * Apply is empty, so repeated picks add nothing to the stats.
 */
#include "Scrolls/ScrollOverflowingChat.h"

void ScrollOverflowingChat::Apply(PlayerStats&, Rarity, int) const {}
