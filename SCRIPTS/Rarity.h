#pragma once
// The rarity an item is offered with. Only a scroll's step depends on it; weapons and artifacts
// take it and ignore it. Nothing in the game produces Uncommon.

enum class Rarity { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };
