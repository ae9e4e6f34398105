/*
 * Apply leaves the stats untouched, whatever the rarity or level.
 */
#include "Scrolls/ScrollImmortalMeme.h"

void ScrollImmortalMeme::Apply(PlayerStats&, Rarity, int) const {}
