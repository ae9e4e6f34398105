#include "engine/render/CameraMath.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Math.h"

namespace engine::render {

glm::mat4 GlViewMatrix(const glm::vec3& position, const glm::quat& rotation) {
    // Inverse of the camera's placement, then a mirror of Z: the engine's forward (+Z)
    // becomes GL's -Z while +X stays right and +Y up, so pictures are not mirrored.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flipZ * glm::inverse(world);
}

glm::mat4 GlProjectionMatrix(float fovDegrees, float aspect, float nearClip, float farClip) {
    if (!(fovDegrees > 1.0f && fovDegrees < 179.0f)) fovDegrees = 60.0f;
    if (!(aspect > 1e-4f) || !std::isfinite(aspect)) aspect = 1.0f;
    if (!(nearClip > 1e-5f)) nearClip = 0.1f;
    if (!(farClip > nearClip) || !std::isfinite(farClip)) farClip = nearClip * 1000.0f;
    return glm::perspective(fovDegrees * math::kDeg2Rad, aspect, nearClip, farClip);
}

bool ProjectToScreen(const glm::mat4& viewProjection, const glm::vec3& world, int width, int height,
                     glm::vec2& pixels) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    if (!(clip.w > 1e-6f)) return false;
    const float x = clip.x / clip.w;
    const float y = clip.y / clip.w;
    pixels = glm::vec2((x * 0.5f + 0.5f) * static_cast<float>(width), (y * 0.5f + 0.5f) * static_cast<float>(height));
    return true;
}

}  // namespace engine::render
