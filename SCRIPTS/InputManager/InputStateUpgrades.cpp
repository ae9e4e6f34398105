/*
 * Pans its own scene object by a drag while its input state is current. MoveCamera handles one
 * touch per frame: Began stores the position, each Moved applies the difference from the stored
 * position and stores the new one, and a lifted or cancelled finger ends the drag. Leaving goes
 * through InputManager, which hides the panel by way of ExitState.
 */
#include "InputManager/InputStateUpgrades.h"

#include "InputManager/InputManager.h"
#include "InputManager/InputStatePlayerInGame.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

void InputStateUpgrades::Inject(engine::Container& c) {
    _inputManager = c.Resolve<InputManager>();
}

void InputStateUpgrades::OnCreate() {
    _speed = 0.1f;
}

void InputStateUpgrades::Init() {
    if (engine::GameObject* canvas = _Canvas.Get()) canvas->SetActive(false);
}

void InputStateUpgrades::EnterState() {
    if (engine::GameObject* canvas = _Canvas.Get()) canvas->SetActive(true);
}

void InputStateUpgrades::ExitState() {
    if (engine::GameObject* canvas = _Canvas.Get()) canvas->SetActive(false);
}

void InputStateUpgrades::UpdateState() {
    MoveCamera();
}

void InputStateUpgrades::PressButtonExit() {
    if (InputManager* manager = _inputManager.Get())
        manager->SetInputState(manager->PlayerInputInGameState.Get());
}

void InputStateUpgrades::MoveCamera() {
    const engine::Input& input = engine::Input::Of(GetEngine());
    if (input.TouchCount() == 0) return;
    const engine::Touch& touch = input.GetTouch(0);
    switch (touch.phase) {
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            _isDragging = false;
            break;
        case engine::TouchPhase::Began:
            _isDragging = true;
            // Without this the first move would be measured from wherever the last drag ended.
            _lastTouchPosition = touch.position;
            break;
        case engine::TouchPhase::Moved:
            if (_isDragging) {
                // A move of 50 units in a frame of 0.02 s gives 50 x 0.1 x 0.02 = 0.1.
                const glm::vec2 step =
                    (touch.position - _lastTouchPosition) * _speed * GetEngine().GetTime().DeltaTime();
                transform().Translate(glm::vec3(step.x, step.y, 0.0f));
                // Stored even when the frame time is 0, so movement made while paused is dropped
                // rather than applied in one jump later.
                _lastTouchPosition = touch.position;
            }
            break;
        case engine::TouchPhase::Stationary:
            break;
    }
}
