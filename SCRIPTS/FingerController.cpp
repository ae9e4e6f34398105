/*
 * Turns the pointer's state into press events and a drag total, summed from the change in position
 * between held frames.
 */
#include "FingerController.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

void FingerController::OnCreate() {
    _fPos = glm::vec2(0.0f);
}

void FingerController::OnFrame() {
    const engine::Input& input = engine::Input::Of(GetEngine());
    if (input.PointerWentDown()) {
        _isPressed = true;
        OnFingerDown.Invoke();
        _fPos = input.PointerPosition();
    } else if (input.PointerCameUp()) {
        _isPressed = false;
        OnFingerUp.Invoke();
        // Cleared after the event, so listeners called by it can still read the final drag.
        _horizontal = 0.0f;
        _vertical = 0.0f;
        _fPos = glm::vec2(0.0f);
    } else if (input.PointerHeld()) {
        const glm::vec2 position = input.PointerPosition();
        _horizontal += position.x - _fPos.x;
        _vertical += position.y - _fPos.y;
        _fPos = position;
    }
}
