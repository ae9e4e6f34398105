#pragma once
// The directional light: it shines along its object's forward axis. The renderer uses the
// first enabled one (with none, a default light from above). Ambient light is in
// Renderer::Settings().

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Renderer;

class Light : public Component {
public:
    Light() = default;
    ~Light() override;

    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;

    // The direction the light travels in world space.
    glm::vec3 Direction() const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Renderer;
    Renderer* _renderer = nullptr;
};

}  // namespace engine
