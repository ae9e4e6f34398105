/*
 * Strikes all reachable targets in one attack once the cooldown has passed. The inventory's level
 * sets the size and search radius, then each target found gets its own roll, damage and swing.
 */
#include "Weapons/MeleeWeapon.h"

#include <cmath>

#include "Interfaces/IAttackable.h"
#include "Player/PlayerStats.h"
#include "Weapons/WeaponSO.h"
#include "engine/container/Container.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

void MeleeWeapon::Inject(engine::Container& c) {
    WeaponBase::Inject(c);
    _random = c.Resolve<engine::Random>();
}

// With a chance of 0.25 and a multiplier of 1.5, a roll of 0.2 turns 5 damage into 7.5, taken up
// to 8; a roll of 0.3 leaves it at 5.
int MeleeWeapon::HitDamage(int damage, float roll, float critChance, float critMultiplier) {
    if (roll > critChance) return damage;
    return static_cast<int>(std::ceil(static_cast<float>(damage) * critMultiplier));
}

void MeleeWeapon::Attack() {
    if (!CanAttack()) return;
    const int level = InventoryLevel();
    const float size = 1.0f + kScalePerLevel * static_cast<float>(level);
    transform().SetLocalScale(glm::vec3(size));

    const float radius = _WeaponSO->DistanceAttack + static_cast<float>(level) / kRadiusPerLevel;
    const PlayerStats& stats = *_playerStats;
    engine::Random* random = _random.Get();
    for (engine::Collider* collider : CollidersNearestFirst(radius)) {
        // Tested hit by hit: a hit that kills takes the enemy out of play for the rest.
        IAttackable* target = TargetInReach(*collider);
        if (!target) continue;
        // Without a random source the roll is 1, which is critical only at a chance of 1 or more.
        const float roll = random ? random->Value() : 1.0f;
        target->TakeDamage(HitDamage(_damage, roll, stats.CritChance(), stats.CritMultiplier()));
        PlaySwing(*target);
        CountStrike();
    }
    // Stamps the time even when nothing was hit, so a swing at empty air also starts the cooldown.
    WeaponBase::Attack();
}

void MeleeWeapon::PlaySwing(IAttackable& target) {
    engine::ParticleEffect* effect = _VFX.Get();
    if (!effect) return;
    const glm::vec3 from = transform().Position();
    const glm::vec3 direction = target.GetTransform().Position() - from;
    // A target at the weapon's own position gives no direction to look along; the effect then
    // keeps its last rotation.
    if (glm::dot(direction, direction) > 0.0f)
        effect->transform().SetRotation(engine::math::LookRotation(direction));
    effect->Play();
}
