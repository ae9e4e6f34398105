/*
 * Registers the outline with the engine's Renderer while enabled; the destructor unregisters one
 * that is still registered.
 */
#include "engine/render/Outline.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

Outline::~Outline() {
    if (_renderer) _renderer->Remove(*this);
}

void Outline::OnEnabled() { Renderer::Of(GetEngine()).Add(*this); }

void Outline::OnDisabled() {
    if (_renderer) _renderer->Remove(*this);
}

}  // namespace engine
