#pragma once
// The player character's component: a PlayerController that adds nothing.

#include "Player/PlayerController.h"

class Quillo : public PlayerController {
public:
    Quillo() = default;
};
