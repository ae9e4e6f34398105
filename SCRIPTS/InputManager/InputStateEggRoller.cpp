/*
 * Shows and hides one panel as its input state is entered and left. Init puts everything out of
 * sight, so the panel appears only once InputManager makes the state current. Closing does not
 * hide the panel itself: it asks the manager for the in-game state, and the manager's switch calls
 * ExitState.
 */
#include "InputManager/InputStateEggRoller.h"

#include "InputManager/InputManager.h"
#include "InputManager/InputStatePlayerInGame.h"
#include "engine/container/Container.h"

namespace {
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
    if (T* c = component.Get()) c->gameObject().SetActive(shown);
}
}  // namespace

void InputStateEggRoller::Inject(engine::Container& c) {
    _inputManager = c.Resolve<InputManager>();
}

void InputStateEggRoller::Init() {
    SetShown(_Canvas.Get(), false);
    SetShown(_ButtonAutoRoll, false);
    SetShown(_ButtonHideRoll, false);
    SetShown(_TextRarity, false);
}

void InputStateEggRoller::EnterState() {
    SetShown(_Canvas.Get(), true);
}

void InputStateEggRoller::ExitState() {
    SetShown(_Canvas.Get(), false);
    SetShown(_TextRarity, false);
}

void InputStateEggRoller::CloseEggRoller() {
    if (InputManager* manager = _inputManager.Get())
        manager->SetInputState(manager->PlayerInputInGameState.Get());
}
