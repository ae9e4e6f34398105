#pragma once
// The run's two further input states, placed under InputManager's object beside the in-game
// state: the egg roller and the upgrades view. Nothing in the run enters them; a state entered
// hides the heads-up display (the in-game state exits) and shows its own screen, and its button
// leads back to the in-game state. Each screen is a modal shade with one card on its own canvas
// (kInputStatesSortOrder), authored hidden, since no code calls the states' Init: the egg
// roller's card holds its title, its rarity label and its two roll buttons (hidden too) and
// "Close"; the upgrades card its title, a hint and "Exit".

#include "engine/core/Scene.h"

class InputManager;

namespace content {

inline constexpr int kInputStatesSortOrder = 4;

void BuildInputStates(engine::Scene& scene, InputManager& inputManager);

}  // namespace content
