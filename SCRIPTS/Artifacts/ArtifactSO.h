#pragma once
// The definition asset of an artifact. An artifact changes no stat: the inventory only counts
// how often it was taken. Its rarity is authored and read by nothing; an offer of it shows the
// rarity rolled for the offer.

#include "EntitySO.h"

class ArtifactSO : public EntitySO {
public:
    ::Rarity _Rarity = ::Rarity::Common;

    ::Rarity Rarity() const { return _Rarity; }
};
