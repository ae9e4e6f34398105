/*
 * The empty Apply makes the class concrete; ScrollSO leaves it pure.
 */
#include "Scrolls/ScrollBassBooster.h"

void ScrollBassBooster::Apply(PlayerStats&, Rarity, int) const {}
