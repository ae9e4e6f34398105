#include "ItemAssets.h"

#include "Artifacts/ArtifactSO.h"
#include "Scrolls/ScrollSO.h"
#include "Weapons/WeaponSO.h"

namespace content {

namespace {

// Plausible ranges. A weapon attacks at most every 0.1 s whatever its cooldown, and an enemy
// farther than 30 units is taken out of play, so no reach beyond that can matter.
constexpr float kCooldownLow = 0.1f;
constexpr float kCooldownTop = 60.0f;
constexpr float kReachLow = 0.5f;
constexpr float kReachTop = 30.0f;
constexpr int kDamageTop = 10000;

}  // namespace

std::vector<std::pair<std::string, Rarity>> RarityNames() {
    return {{"Common", Rarity::Common},
            {"Uncommon", Rarity::Uncommon},
            {"Rare", Rarity::Rare},
            {"Epic", Rarity::Epic},
            {"Legendary", Rarity::Legendary}};
}

std::vector<std::pair<std::string, ItemSource>> ItemSourceNames() {
    return {{"Chest", ItemSource::Chest}, {"Jub", ItemSource::Jub}, {"LevelUp", ItemSource::LevelUp}};
}

AssetType WeaponAssetType() {
    return ItemFields<WeaponSO>(kWeaponsFolder)
        .TemplateReference("WeaponTemplate", &WeaponSO::WeaponTemplate, AssetType::Null::Refused)
        .Number("Cooldown", &WeaponSO::Cooldown, kCooldownLow, kCooldownTop)
        .Number("DistanceAttack", &WeaponSO::DistanceAttack, kReachLow, kReachTop)
        .Integer("Damage", &WeaponSO::Damage, 1, kDamageTop)
        .Type();
}

AssetType ArtifactAssetType() {
    return ItemFields<ArtifactSO>(kArtifactsFolder)
        .Choice("_Rarity", &ArtifactSO::_Rarity, RarityNames())
        .Type();
}

AssetType ScrollAssetType() {
    // The scroll classes join here, one Class<...>("...") each.
    return ItemFields<ScrollSO>(kScrollsFolder).Type();
}

}  // namespace content
