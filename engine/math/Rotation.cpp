// Euler angle conventions of the engine: applied Z, then X, then Y.
#include <cmath>

#include "engine/math/Math.h"

namespace engine::math {

float WrapAngle360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::quat qx = glm::angleAxis(degrees.x * kDeg2Rad, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(degrees.y * kDeg2Rad, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(degrees.z * kDeg2Rad, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // r(row, col) with glm's column-major storage.
    auto r = [&](int row, int col) { return m[col][row]; };
    // cos(pitch) from the row that holds it, so pitch stays exact close to straight up or down.
    const float cx = std::sqrt(r(1, 0) * r(1, 0) + r(1, 1) * r(1, 1));
    float x, y, z;
    if (cx > 1e-6f) {
        x = std::atan2(-r(1, 2), cx);
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // Looking straight up or down: the roll folds into the yaw.
        x = -r(1, 2) > 0 ? kPi * 0.5f : -kPi * 0.5f;
        y = std::atan2(-r(2, 0), r(0, 0));
        z = 0.0f;
    }
    return {WrapAngle360(x * kRad2Deg), WrapAngle360(y * kRad2Deg), WrapAngle360(z * kRad2Deg)};
}

glm::quat AngleAxis(float angleDegrees, const glm::vec3& axis) {
    return glm::angleAxis(angleDegrees * kDeg2Rad, glm::normalize(axis));
}

}  // namespace engine::math
