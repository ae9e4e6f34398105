#pragma once
// An endless spin of an interface image: its local rotation runs through the Euler angles
// _Axis x 360 every _Speed seconds, linearly, starting again from where it began, on scaled
// time (it stands still while the game is paused). With the defaults the image turns clockwise
// as seen on screen, once every 10 s. The spin is not tied to the object, but ends with its
// placement.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class RotateImage : public engine::Component {
public:
    // Authored: seconds per loop, and the axis (its components times 360 are the end angles).
    float _Speed = 10.0f;
    glm::vec3 _Axis{0.0f, 0.0f, -1.0f};

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    engine::Ref<engine::Transform> _rect;
};
