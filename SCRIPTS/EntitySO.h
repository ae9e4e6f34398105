#pragma once
// The base of every item definition asset (weapons, scrolls, artifacts): the display name, the
// picture, where the item may be offered and its description, and the colours in which the
// rarities are written. Items are told apart by the type of their asset.

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "ItemSource.h"
#include "Rarity.h"

class EntitySO {
public:
    virtual ~EntitySO() = 0;

    // The asset's name: the stem of its definition file, used by log lines.
    std::string name;

    // The display name, unique among all items: scrolls are matched by it.
    std::string EntityName;
    std::string EntityIcon;  // path of the item's picture
    // Where the item may be offered; an empty list means it is never drawn.
    std::vector<ItemSource> Source;
    std::string EntityDescription;

    // Whether the item may be offered for source.
    bool OfferedFor(ItemSource source) const;

    // The colour in which a rarity is written: grey for Common and for any value outside the
    // enumeration, green for Uncommon, and the colours of kRareColor, kEpicColor, kLegendaryColor.
    glm::vec4 GetRarityColor(Rarity rarity) const;
    // The same without an item (the chest window's rarity effects).
    static glm::vec4 RarityColor(Rarity rarity);
    // The colour of a text "#RRGGBB" (each channel / 255, alpha 1); magenta when it does not parse.
    glm::vec4 HexToColor(std::string_view hex) const;

    static constexpr const char* kRareColor = "#16A5F7";
    static constexpr const char* kEpicColor = "#DF16F7";
    static constexpr const char* kLegendaryColor = "#F77116";
};

inline EntitySO::~EntitySO() = default;
