#pragma once
// The character definition asset (PlayerSO) as a type of the asset library: its files are
// content/assets/Characters/<Name>.json. Every field of PlayerSO is in the file, within the
// range the game can play; StartingWeapon names a Weapons asset.

#include "AssetType.h"

namespace content {

// The folder of character assets, and the character of the run.
inline constexpr const char* kCharactersFolder = "Characters";
inline constexpr const char* kPlayerAssetName = "Quillo";

AssetType CharacterAssetType();

}  // namespace content
