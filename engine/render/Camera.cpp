/*
 * Registers the camera with the renderer while it is enabled and turns its transform and lens
 * fields into GL matrices. These are worked out on each call, so a moved camera needs no update
 * step. Which camera is main is the renderer's decision.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Renderer.h"

namespace engine {

Camera::~Camera() {
    if (_renderer) _renderer->Remove(*this);
}

bool Camera::IsMain() const { return _renderer && _renderer->MainCamera() == this; }

glm::mat4 Camera::ViewMatrix() const {
    return render::GlViewMatrix(transform().Position(), transform().Rotation());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return render::GlProjectionMatrix(fieldOfView, aspect, nearClip, farClip);
}

glm::mat4 Camera::WorldToClip(int width, int height) const {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return ProjectionMatrix(aspect) * ViewMatrix();
}

bool Camera::WorldToScreen(const glm::vec3& world, int width, int height, glm::vec2& pixels) const {
    // Keeps WorldToClip from dividing by a zero height.
    if (width <= 0 || height <= 0) return false;
    return render::ProjectToScreen(WorldToClip(width, height), world, width, height, pixels);
}

void Camera::OnEnabled() { Renderer::Of(GetEngine()).Add(*this); }

void Camera::OnDisabled() {
    if (_renderer) _renderer->Remove(*this);
}

void Camera::OnLateFrame() {
    // Unscaled time, so slowing or stopping the game's time does not slow the camera's own motion.
    if (_renderer && IsMain()) _renderer->DriveMainCamera(*this, GetEngine().GetTime().UnscaledDeltaTime());
}

}  // namespace engine
