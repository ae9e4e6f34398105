/*
 * Apply has no effect; it only fulfils ScrollSO's pure virtual method.
 */
#include "Scrolls/ScrollMagicFlow.h"

void ScrollMagicFlow::Apply(PlayerStats&, Rarity, int) const {}
