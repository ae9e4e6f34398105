#pragma once
// An endless spin of a scene object: its local rotation runs through the Euler angles
// _RotationVector every _Speed seconds, linearly, starting again from where it began, on scaled
// time (it stands still while the game is paused), for as long as the object lives. With the
// defaults: one turn about the vertical axis every 3 s.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class RotateObj : public engine::Component {
public:
    // Authored: seconds per loop, and the Euler angles (degrees) turned through in one loop.
    float _Speed = 3.0f;
    glm::vec3 _RotationVector{0.0f, 360.0f, 0.0f};

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    engine::Ref<engine::Transform> _Transform;
};
