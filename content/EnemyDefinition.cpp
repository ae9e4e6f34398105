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

const std::vector<const char*>& RunEnemyList() {
    // The crowd brings its reserve into play lowest place first and puts returning enemies back
    // into the places that were freed, so the enemies in play are always the first few of this
    // list: an entry's ten come into play once the cap (10 plus one per ten seconds) has grown
    // past the entries before it, about every 100 s. Ten entries make a reserve of 100, room for
    // the cap of 70 at the end of the countdown with those hiding and some to spare. The first
    // minutes are quick, soft Boglings with a few Mirewisps; Peatbrutes join from the fifth
    // minute on, and the last entries come in only as the crowd churns near the end.
    static const std::vector<const char*> list{
        "Bogling",  "Bogling",   "Mirewisp", "Bogling",   "Mirewisp",
        "Peatbrute", "Mirewisp", "Bogling",  "Peatbrute", "Mirewisp",
    };
    return list;
}

std::vector<const EnemySO*> RunEnemies(engine::Scene& scene) {
    const AssetLibrary& library = Assets(scene);
    std::vector<const EnemySO*> enemies;
    for (const char* name : RunEnemyList())
        if (const EnemySO* so = library.Get<EnemySO>(name)) enemies.push_back(so);
    return enemies;
}

}  // namespace content
