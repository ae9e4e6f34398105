/*
 * Apply reads and changes nothing; the class only becomes concrete through it.
 */
#include "Scrolls/ScrollSuspicion.h"

void ScrollSuspicion::Apply(PlayerStats&, Rarity, int) const {}
