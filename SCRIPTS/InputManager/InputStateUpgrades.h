#pragma once
// An input state that shows a panel and pans its own scene object with a one-finger drag:
// only the first touch counts; a finger moving right moves the object towards +x, moving up
// towards +y, by the finger's movement x 0.1 x the frame time (so nothing moves while paused).

#include <glm/glm.hpp>

#include "InputManager/InputState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class InputManager;

class InputStateUpgrades : public InputState {
public:
    // The state's panel (authored).
    engine::Ref<engine::GameObject> _Canvas;

    void Inject(engine::Container& c) override;
    void OnCreate() override;

    // Hides the panel.
    void Init() override;
    void EnterState() override;
    void ExitState() override;
    // Pans (MoveCamera).
    void UpdateState() override;

    // The exit button: back to the in-game state.
    void PressButtonExit();

    // The drag pan, once per frame while the state is current.
    void MoveCamera();

    bool IsDragging() const { return _isDragging; }
    glm::vec2 LastTouchPosition() const { return _lastTouchPosition; }

private:
    engine::Ref<InputManager> _inputManager;
    glm::vec2 _lastTouchPosition{0.0f};
    bool _isDragging = false;
    float _speed = 0.0f;
};
