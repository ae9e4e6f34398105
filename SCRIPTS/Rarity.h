#pragma once
// The rarity an item is offered with. Only a scroll's step depends on it; weapons and artifacts
// take it and ignore it. Nothing in the game produces Uncommon.

#include <string_view>

enum class Rarity { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };

// The rarity's name as assets and the chest window write it ("Common" ... "Legendary"); empty
// for a value outside the enumeration.
constexpr std::string_view RarityName(Rarity rarity) {
    switch (rarity) {
        case Rarity::Common:
            return "Common";
        case Rarity::Uncommon:
            return "Uncommon";
        case Rarity::Rare:
            return "Rare";
        case Rarity::Epic:
            return "Epic";
        case Rarity::Legendary:
            return "Legendary";
    }
    return {};
}
