#pragma once
// The enemy that every enemy template carries: an EnemyBase that adds nothing.

#include "Enemies/EnemyBase.h"

class MiliEnemy : public EnemyBase {
public:
    MiliEnemy() = default;
};
