#pragma once
// The definition asset of one enemy type: its health, chasing speed, hit and cooldown, and the
// template whose copies are the enemies of this type. Read-only at run time. The name,
// description, icon and the two rewards are authored data that nothing reads: every enemy drops
// one orb and one coin whatever its type.

#include <string>

#include "engine/core/Template.h"

struct EnemySO {
    // The asset's name: the stem of its definition file.
    std::string name;

    std::string EnemyName;
    std::string EnemyDescription;
    std::string EnemyIcon;  // path of the enemy's picture
    int MaxHealth = 50;
    float MoveSpeed = 3.0f;  // world units per second
    int ExperienceReward = 20;
    int GoldReward = 10;
    engine::Template EnemyTemplate;
    int Damage = 10;              // one hit on the player
    float AttackCooldown = 1.0f;  // seconds of the game clock between two hits
};
