/*
 * Apply does nothing, and its unnamed parameters show they are unused.
 */
#include "Scrolls/ScrollViralBoost.h"

void ScrollViralBoost::Apply(PlayerStats&, Rarity, int) const {}
