#pragma once
// A highlight around an object: while enabled (on an active object), every mesh renderer on
// its object and the object's active descendants is drawn with a bright outline.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Renderer;

class Outline : public Component {
public:
    Outline() = default;
    ~Outline() override;

    glm::vec4 color{1.0f, 0.85f, 0.1f, 1.0f};
    // Thickness as a fraction of the distance to the camera (roughly constant on screen).
    float width = 0.006f;

    // True while the outline is drawn (enabled on an active object).
    bool IsShown() const { return IsActiveAndEnabled() && IsCreated(); }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Renderer;
    Renderer* _renderer = nullptr;
};

}  // namespace engine
