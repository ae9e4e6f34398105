/*
 * Apply is empty but required, since ScrollSO declares it pure virtual.
 */
#include "Scrolls/ScrollBananaPeel.h"

void ScrollBananaPeel::Apply(PlayerStats&, Rarity, int) const {}
