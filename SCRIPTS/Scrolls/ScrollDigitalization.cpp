/*
 * A pick changes no stat: Apply ignores all its arguments.
 */
#include "Scrolls/ScrollDigitalization.h"

void ScrollDigitalization::Apply(PlayerStats&, Rarity, int) const {}
