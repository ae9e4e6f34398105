/*
 * Turns the three kinds of item file into types the asset library can load. Each function starts
 * from ItemFields, which puts the fields common to all items in the table, chains the fields or
 * classes of its own kind, and closes the chain with Type(). The name tables for rarities and
 * sources pair the text a file may write with its enum value, and the constants bound the weapon
 * numbers.
 */
#include "ItemAssets.h"

#include "Artifacts/ArtifactSO.h"
#include "Scrolls/ScrollSO.h"
#include "Scrolls/ScrollAttackSpeed.h"
#include "Scrolls/ScrollBananaPeel.h"
#include "Scrolls/ScrollBassBooster.h"
#include "Scrolls/ScrollDamageResistance.h"
#include "Scrolls/ScrollDigitalization.h"
#include "Scrolls/ScrollEvasion.h"
#include "Scrolls/ScrollFinalBoss.h"
#include "Scrolls/ScrollFlight.h"
#include "Scrolls/ScrollGigaHealth.h"
#include "Scrolls/ScrollHPRegen.h"
#include "Scrolls/ScrollHyperspeed.h"
#include "Scrolls/ScrollImmortalMeme.h"
#include "Scrolls/ScrollMagicFlow.h"
#include "Scrolls/ScrollMemeLuck.h"
#include "Scrolls/ScrollMusculeMemory.h"
#include "Scrolls/ScrollOverflowingChat.h"
#include "Scrolls/ScrollSarcasm.h"
#include "Scrolls/ScrollSuspicion.h"
#include "Scrolls/ScrollUndergroundGrandpa.h"
#include "Scrolls/ScrollViralBoost.h"
#include "Scrolls/ScrollsVampirism.h"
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

// The texts come from RarityName, so files spell a rarity just as the rest of the code does. The
// list in the loop is written by hand: a value added to Rarity but not here has no name that a
// file could use.
std::vector<std::pair<std::string, Rarity>> RarityNames() {
    std::vector<std::pair<std::string, Rarity>> names;
    for (Rarity rarity : {Rarity::Common, Rarity::Uncommon, Rarity::Rare, Rarity::Epic, Rarity::Legendary})
        names.emplace_back(std::string(RarityName(rarity)), rarity);
    return names;
}

// ItemFields passes this table to the Source field of weapons, scrolls and artifacts alike, so
// changing a text changes what all their files must write.
std::vector<std::pair<std::string, ItemSource>> ItemSourceNames() {
    return {{"Chest", ItemSource::Chest}, {"Jub", ItemSource::Jub}, {"LevelUp", ItemSource::LevelUp}};
}

// A weapon has to name a template, as null is refused. Damage starts at 1, so the table's range
// has no place for a weapon that deals 0.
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

// Scrolls add no fields to the common ones, only classes. The text must match the file's "Class"
// exactly, including the odd spelling of ScrollsVampirism, and a new scroll class needs its own
// line here before a file can name it.
AssetType ScrollAssetType() {
    // The ten scrolls with an effect, then the eleven without.
    return ItemFields<ScrollSO>(kScrollsFolder)
        .Class<ScrollAttackSpeed>("ScrollAttackSpeed")
        .Class<ScrollDamageResistance>("ScrollDamageResistance")
        .Class<ScrollSarcasm>("ScrollSarcasm")
        .Class<ScrollFinalBoss>("ScrollFinalBoss")
        .Class<ScrollFlight>("ScrollFlight")
        .Class<ScrollsVampirism>("ScrollsVampirism")
        .Class<ScrollHyperspeed>("ScrollHyperspeed")
        .Class<ScrollGigaHealth>("ScrollGigaHealth")
        .Class<ScrollHPRegen>("ScrollHPRegen")
        .Class<ScrollMemeLuck>("ScrollMemeLuck")
        .Class<ScrollBananaPeel>("ScrollBananaPeel")
        .Class<ScrollBassBooster>("ScrollBassBooster")
        .Class<ScrollDigitalization>("ScrollDigitalization")
        .Class<ScrollEvasion>("ScrollEvasion")
        .Class<ScrollImmortalMeme>("ScrollImmortalMeme")
        .Class<ScrollMagicFlow>("ScrollMagicFlow")
        .Class<ScrollMusculeMemory>("ScrollMusculeMemory")
        .Class<ScrollOverflowingChat>("ScrollOverflowingChat")
        .Class<ScrollSuspicion>("ScrollSuspicion")
        .Class<ScrollUndergroundGrandpa>("ScrollUndergroundGrandpa")
        .Class<ScrollViralBoost>("ScrollViralBoost")
        .Type();
}

}  // namespace content
