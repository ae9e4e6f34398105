#include "PlayerDefinition.h"

#include "AssetFields.h"
#include "ItemAssets.h"
#include "Player/PlayerSO.h"
#include "Player/PlayerStats.h"
#include "Weapons/WeaponSO.h"

namespace content {

namespace {

// Plausible ranges: beyond them the run cannot be played (the character leaves the level in one
// jump, crosses it in moments, or never attacks).
constexpr int kMaxHealthTop = 100000;
constexpr int kRegenTop = 10000;         // health per regeneration step
constexpr float kSpeedTop = 50.0f;       // units per second: the level crossed in 4 s
constexpr float kJumpTop = 50.0f;        // the jump force
constexpr float kAttackSpeedLow = 0.1f;  // cooldowns are divided by it: 0 would never attack
constexpr float kAttackSpeedTop = 20.0f;
constexpr float kDamageTop = 10000.0f;
constexpr float kMultiplierTop = 100.0f;
constexpr float kLuckTop = 100.0f;
constexpr float kDragTop = 20.0f;  // times the speed, braking per second

}  // namespace

AssetType CharacterAssetType() {
    return AssetFields<PlayerSO>(kCharactersFolder)
        .Text("CharacaterName", &PlayerSO::CharacaterName)
        .Text("CharacterDescription", &PlayerSO::CharacterDescription)
        .Text("CharacterIcon", &PlayerSO::CharacterIcon)
        .Reference("StartingWeapon", &PlayerSO::StartingWeapon, kWeaponsFolder, AssetType::Null::Refused)
        .Integer("MaxHealth", &PlayerSO::MaxHealth, 1, kMaxHealthTop)
        .Number("MoveSpeed", &PlayerSO::MoveSpeed, 0.0f, kSpeedTop)
        .Number("DamageResistance", &PlayerSO::DamageResistance, 0.0f, PlayerStats::kMaxDamageResistance)
        .Number("AttackDamage", &PlayerSO::AttackDamage, 0.0f, kDamageTop)
        .Number("AttackSpeed", &PlayerSO::AttackSpeed, kAttackSpeedLow, kAttackSpeedTop)
        .Number("CriticalChance", &PlayerSO::CriticalChance, 0.0f, 1.0f)
        .Number("CriticalMultiplier", &PlayerSO::CriticalMultiplier, 1.0f, kMultiplierTop)
        .Number("JumpPower", &PlayerSO::JumpPower, 0.0f, kJumpTop)
        .Integer("HealthRegen", &PlayerSO::HealthRegen, 0, kRegenTop)
        .Number("VampirismChance", &PlayerSO::VampirismChance, 0.0f, 1.0f)
        .Number("MagicPower", &PlayerSO::MagicPower, 0.0f, kDamageTop)
        .Number("FireResistance", &PlayerSO::FireResistance, 0.0f, 1.0f)
        .Number("IceResistance", &PlayerSO::IceResistance, 0.0f, 1.0f)
        .Number("PoisonResistance", &PlayerSO::PoisonResistance, 0.0f, 1.0f)
        .Number("KnockbackResistance", &PlayerSO::KnockbackResistance, 0.0f, 1.0f)
        .Number("Luck", &PlayerSO::Luck, 0.0f, kLuckTop)
        .Number("Drag", &PlayerSO::Drag, 0.0f, kDragTop)
        .Type();
}

}  // namespace content
