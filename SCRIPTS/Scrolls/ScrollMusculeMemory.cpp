/*
 * Picks of any rarity leave the stat block as it was.
 */
#include "Scrolls/ScrollMusculeMemory.h"

void ScrollMusculeMemory::Apply(PlayerStats&, Rarity, int) const {}
