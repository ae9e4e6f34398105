#pragma once
// The base of every item definition asset (weapons, scrolls, artifacts), with the item
// rarities and the places where an item may be offered.

#include <string>
#include <vector>

enum class Rarity { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };

// Where an item may be offered. Jub is a jug.
enum class ItemSource { Chest = 0, Jub = 1, LevelUp = 2 };

class EntitySO {
public:
    virtual ~EntitySO() = 0;

    // The asset's name: the stem of its definition file, used by log lines.
    std::string name;

    std::string EntityName;
    std::string EntityIcon;  // path of the item's picture
    std::vector<ItemSource> Source;
    std::string EntityDescription;
};

inline EntitySO::~EntitySO() = default;
