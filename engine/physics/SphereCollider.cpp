/*
 * Supplies a sphere's radius to the collider base class, scaled for its object.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

SphereCollider::SphereCollider(float radius) : _radius(std::isfinite(radius) ? std::fabs(radius) : 0.5f) {}

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) return;
    _radius = std::fabs(radius);
    ShapeChanged();
}

ColliderShape SphereCollider::ShapeForScale(const glm::vec3& scale) const {
    ColliderShape shape;
    shape.kind = ShapeKind::Sphere;
    // With radius 0.5 and scale (1, 3, 2) the result is 1.5.
    shape.radius = _radius * std::max({scale.x, scale.y, scale.z});
    return shape;
}

}  // namespace engine
