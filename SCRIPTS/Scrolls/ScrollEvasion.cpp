/*
 * Apply does nothing here, so no evasion is added to the stats.
 */
#include "Scrolls/ScrollEvasion.h"

void ScrollEvasion::Apply(PlayerStats&, Rarity, int) const {}
