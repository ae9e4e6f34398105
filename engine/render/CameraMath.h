#pragma once
// The one place where the engine's axes (+X right, +Y up, +Z forward, left-handed) meet GL's
// (right-handed view space looking along -Z, clip depth in [-1, 1]).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::render {

// World to GL view space for a camera at position with rotation (engine axes).
glm::mat4 GlViewMatrix(const glm::vec3& position, const glm::quat& rotation);
// GL projection; fovDegrees is vertical. Bad values (aspect <= 0, near <= 0, far <= near) are
// replaced by safe ones.
glm::mat4 GlProjectionMatrix(float fovDegrees, float aspect, float nearClip, float farClip);
// A world point through viewProjection to pixels (origin bottom-left, y up) on a screen of
// width x height. False when it is behind the camera.
bool ProjectToScreen(const glm::mat4& viewProjection, const glm::vec3& world, int width, int height,
                     glm::vec2& pixels);

}  // namespace engine::render
