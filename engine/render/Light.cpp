/*
 * A light joins its engine's renderer when enabled and leaves it when disabled or destroyed,
 * provided _renderer is set by then.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

Light::~Light() {
    if (_renderer) _renderer->Remove(*this);
}

glm::vec3 Light::Direction() const { return transform().Forward(); }

void Light::OnEnabled() { Renderer::Of(GetEngine()).Add(*this); }

void Light::OnDisabled() {
    if (_renderer) _renderer->Remove(*this);
}

}  // namespace engine
