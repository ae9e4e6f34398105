/*
 * Keeps a box size that is finite and not negative, and turns it into half extents for a given
 * object scale; ShapeChanged passes a new size on.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {
namespace {

glm::vec3 ValidSize(const glm::vec3& size, const glm::vec3& fallback) {
    glm::vec3 s = fallback;
    // A NaN or infinite component keeps the fallback's value: (-2, NaN, 3) over (1, 1, 1) gives
    // (2, 1, 3).
    for (int i = 0; i < 3; ++i)
        if (std::isfinite(size[i])) s[i] = std::fabs(size[i]);
    return s;
}

}  // namespace

BoxCollider::BoxCollider(const glm::vec3& size) : _size(ValidSize(size, glm::vec3(1.0f))) {}

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = ValidSize(size, _size);
    ShapeChanged();
}

ColliderShape BoxCollider::ShapeForScale(const glm::vec3& scale) const {
    ColliderShape shape;
    shape.kind = ShapeKind::Box;
    shape.halfExtents = _size * scale * 0.5f;
    return shape;
}

}  // namespace engine
