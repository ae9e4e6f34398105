#pragma once
// Follows the primary pointer (the mouse's first button, or the first finger): raises
// OnFingerDown when it goes down and OnFingerUp when it comes up, and while it is held adds up
// how far it has moved since it went down, in pixels (x right, y up). No frame time is used,
// so it goes on tracking while the game is paused.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class FingerController : public engine::Component {
public:
    engine::ChangeEvent<> OnFingerDown;
    engine::ChangeEvent<> OnFingerUp;

    float Horizontal() const { return _horizontal; }
    float Vertical() const { return _vertical; }
    bool IsPressed() const { return _isPressed; }

    void OnCreate() override;
    // One branch per frame: went down, else came up, else held.
    void OnFrame() override;

private:
    bool _isPressed = false;
    float _horizontal = 0.0f;
    float _vertical = 0.0f;
    glm::vec2 _fPos{0.0f};
};
