#pragma once
// The character's definition asset. Read-only at run time: the game never writes one.
// The run reads StartingWeapon, MaxHealth, MoveSpeed, JumpPower and Drag; the other fields
// are authored data that nothing reads yet.

#include <string>

class WeaponSO;

struct PlayerSO {
    // The asset's name: the stem of its definition file.
    std::string name;

    // Main characteristics.
    std::string CharacaterName;
    std::string CharacterDescription;
    std::string CharacterIcon;  // path of the character's picture
    const WeaponSO* StartingWeapon = nullptr;
    int MaxHealth = 100;
    float MoveSpeed = 5.0f;
    float DamageResistance = 0.0f;
    float AttackDamage = 10.0f;
    float AttackSpeed = 1.0f;
    float CriticalChance = 0.05f;
    float CriticalMultiplier = 2.0f;
    float JumpPower = 5.0f;

    // Regeneration and energy.
    int HealthRegen = 0;
    float VampirismChance = 0.0f;

    // Magic and resistances.
    float MagicPower = 0.0f;
    float FireResistance = 0.0f;
    float IceResistance = 0.0f;
    float PoisonResistance = 0.0f;

    // Other.
    float KnockbackResistance = 0.0f;
    float Luck = 0.0f;
    float Drag = 1.0f;
};
