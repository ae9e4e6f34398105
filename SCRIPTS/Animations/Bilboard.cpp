/*
 * Turns an object at every physics step to match the main camera's orientation, through transforms
 * looked up once on the first frame.
 */
#include "Animations/Bilboard.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace {
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}  // namespace

void Bilboard::OnFirstFrame() {
    if (engine::Camera* camera = engine::Renderer::Of(GetEngine()).MainCamera())
        _camTransform = &camera->transform();
    _transform = &transform();
}

void Bilboard::OnPhysicsStep() {
    engine::Transform* camera = _camTransform.Get();
    engine::Transform* own = _transform.Get();
    if (!camera || !own) return;
    const glm::quat rotation = camera->Rotation();
    // The target is one unit ahead along the camera's forward, not the camera itself, so labels at
    // the screen's edge do not tilt.
    own->LookAt(own->Position() + rotation * kForward, rotation * kUp);
}
