#pragma once
// The item definition assets as types of the asset library: weapons in content/assets/Weapons/,
// scrolls in Scrolls/ (each file names its scroll class), artifacts in Artifacts/. Every item
// carries the four fields all items share (EntityName, unique among all items; EntityIcon;
// Source, a list of "Chest", "Jub" and "LevelUp"; EntityDescription) and those of its kind.

#include <string>
#include <utility>
#include <vector>

#include "AssetFields.h"
#include "AssetType.h"
#include "EntitySO.h"

namespace content {

inline constexpr const char* kWeaponsFolder = "Weapons";
inline constexpr const char* kScrollsFolder = "Scrolls";
inline constexpr const char* kArtifactsFolder = "Artifacts";
// The uniqueness group of the items' display names.
inline constexpr const char* kItemNames = "item names";

// The names of the rarities and of the item sources, as files write them.
std::vector<std::pair<std::string, Rarity>> RarityNames();
std::vector<std::pair<std::string, ItemSource>> ItemSourceNames();

// The field table of an item type of struct T, with the fields all items share first.
template <class T>
AssetFields<T> ItemFields(std::string folder) {
    AssetFields<T> fields(std::move(folder));
    fields.UniqueText("EntityName", &T::EntityName, kItemNames)
        .Text("EntityIcon", &T::EntityIcon)
        .Choices("Source", &T::Source, ItemSourceNames())
        .Text("EntityDescription", &T::EntityDescription);
    return fields;
}

AssetType WeaponAssetType();
AssetType ArtifactAssetType();
// Scrolls: each file's "Class" names one of the scroll classes listed here.
AssetType ScrollAssetType();

}  // namespace content
