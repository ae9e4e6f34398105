#pragma once
// A weapon that strikes every activated enemy within its reach at once, nearest first, each
// with its own critical roll, and plays its swing effect towards each one hit. It grows with
// its level (1 + 0.125 x level on every axis) and so does its search radius (+ level / 10),
// although only targets within the plain reach are hit.

#include "Weapons/WeaponBase.h"
#include "engine/render/ParticleEffect.h"

namespace engine {
class Random;
}

class MeleeWeapon : public WeaponBase {
public:
    static constexpr float kScalePerLevel = 0.125f;
    static constexpr float kRadiusPerLevel = 10.0f;  // the level is divided by this

    // The swing effect, part of the weapon's template (authored).
    engine::Ref<engine::ParticleEffect> _VFX;

    void Inject(engine::Container& c) override;
    void Attack() override;

    // The damage of one hit of damage for a roll in [0, 1]: critical when the roll is at most
    // critChance, and then the product with critMultiplier taken up to the next whole number.
    static int HitDamage(int damage, float roll, float critChance, float critMultiplier);

private:
    void PlaySwing(IAttackable& target);

    engine::Ref<engine::Random> _random;
};
