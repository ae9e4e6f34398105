#pragma once
// Holds the current input state and the one before it, switches between them and steps the
// current one every frame. Init enters the in-game state (the heads-up display); the other
// states are entered only from buttons bound in the scene and return to the in-game state.

#include "Interfaces/IInitializable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class InputState;
class InputStatePlayerInGame;

class InputManager : public engine::Component, public IInitializable {
public:
    // The scene's in-game state (authored): entered by Init, and the fallback of
    // ReturnToPreviousState.
    engine::Ref<InputStatePlayerInGame> PlayerInputInGameState;

    // Free-standing axes; nothing in the game reads them.
    float Horizontal = 0.0f;
    float Vertical = 0.0f;
    float SpeedFactor = 0.0f;

    // Initialises the in-game state and enters it.
    void Init() override;

    // Makes state the current state: the current one (if any) is remembered as the previous
    // state and exited, then state is entered. The state that is already current changes
    // nothing; no state (or a destroyed one) is refused with a warning and changes nothing.
    void SetInputState(InputState* state);

    // Goes back to the previous state, or to the in-game state if there has been none. The
    // previous state is kept, so repeated calls switch between the last two states.
    void ReturnToPreviousState();

    // The current and previous states; null when none (or freed).
    InputState* CurrentState() const { return _currentState.Get(); }
    InputState* PreviousState() const { return _previousState.Get(); }

    // Steps the current state, if one has been set.
    void OnFrame() override;

private:
    engine::Ref<InputState> _currentState;
    engine::Ref<InputState> _previousState;
};
