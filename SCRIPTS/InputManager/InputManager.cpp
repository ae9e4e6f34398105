/*
 * Runs a small state machine over the scene's input states. Every switch goes through
 * SetInputState, which exits the old state before it enters the new one, so the old one has let go
 * before the next takes over. Switching and stepping treat a state that is being destroyed as
 * absent.
 */
#include "InputManager/InputManager.h"

#include "InputManager/InputState.h"
#include "InputManager/InputStatePlayerInGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
// A state that has been destroyed (this frame or before) counts as none.
InputState* Live(InputState* state) {
    return state && !state->IsDestroying() ? state : nullptr;
}
}  // namespace

void InputManager::Init() {
    InputStatePlayerInGame* inGame = PlayerInputInGameState.Get();
    if (!inGame) {
        GetEngine().GetLog().Warning("InputManager: no in-game state to enter");
        return;
    }
    // Init comes before entering because it hides the display that EnterState then shows.
    inGame->Init();
    SetInputState(inGame);
}

void InputManager::SetInputState(InputState* state) {
    engine::Ref<InputState> next(Live(state));
    if (!next) {
        GetEngine().GetLog().Warning(
            "InputManager: SetInputState was given no state; the current state is kept");
        return;
    }
    if (next == Live(_currentState.Get())) return;

    if (InputState* current = Live(_currentState.Get())) {
        _previousState = current;
        current->ExitState();
    }
    // Set before EnterState, so code that runs there already sees the new state as current.
    _currentState = next;
    next->EnterState();
}

void InputManager::ReturnToPreviousState() {
    if (InputState* previous = Live(_previousState.Get()))
        SetInputState(previous);
    else
        SetInputState(PlayerInputInGameState.Get());
}

void InputManager::OnFrame() {
    if (InputState* current = Live(_currentState.Get())) current->UpdateState();
}
