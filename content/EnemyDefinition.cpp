#include "EnemyDefinition.h"

#include "AssetFields.h"
#include "Enemies/EnemySO.h"
#include "GameAssets.h"

namespace content {

namespace {

// Plausible ranges: beyond them an enemy cannot be fought (it never falls, outruns the
// character many times over, or hits it so often that nothing can be done).
constexpr int kHealthTop = 100000;
constexpr float kSpeedTop = 30.0f;        // units per second
constexpr int kRewardTop = 100000;
constexpr int kDamageTop = 10000;
constexpr float kCooldownLow = 0.05f;     // seconds between two hits: a few frames
constexpr float kCooldownTop = 60.0f;

}  // namespace

AssetType EnemyAssetType() {
    return AssetFields<EnemySO>(kEnemiesFolder)
        .Text("EnemyName", &EnemySO::EnemyName)
        .Text("EnemyDescription", &EnemySO::EnemyDescription)
        .Text("EnemyIcon", &EnemySO::EnemyIcon)
        .Integer("MaxHealth", &EnemySO::MaxHealth, 1, kHealthTop)
        .Number("MoveSpeed", &EnemySO::MoveSpeed, 0.0f, kSpeedTop)
        .Integer("ExperienceReward", &EnemySO::ExperienceReward, 0, kRewardTop)
        .Integer("GoldReward", &EnemySO::GoldReward, 0, kRewardTop)
        .TemplateReference("EnemyTemplate", &EnemySO::EnemyTemplate, AssetType::Null::Refused)
        .Integer("Damage", &EnemySO::Damage, 0, kDamageTop)
        .Number("AttackCooldown", &EnemySO::AttackCooldown, kCooldownLow, kCooldownTop)
        .Type();
}

std::vector<const EnemySO*> RunEnemies(engine::Scene& scene) {
    return Assets(scene).All<EnemySO>();
}

}  // namespace content
