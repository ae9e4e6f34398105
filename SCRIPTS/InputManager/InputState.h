#pragma once
// Base of the input states: InputManager makes one state current at a time, calls ExitState on
// the state it leaves and EnterState on the one it enters, and steps the current state once
// per frame (also while the game is paused, when the frame time is 0).

#include "engine/core/Component.h"

class InputState : public engine::Component {
public:
    // The state becomes current.
    virtual void EnterState() = 0;
    // The state stops being current.
    virtual void ExitState() = 0;
    // Once per frame while the state is current.
    virtual void UpdateState() = 0;
    // One-time set-up.
    virtual void Init() = 0;
};
