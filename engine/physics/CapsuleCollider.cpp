/*
 * Holds a capsule's radius, full height and axis, and derives the scaled radius and cap spacing
 * from them. The length setters ignore non-finite input and drop the sign.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

CapsuleCollider::CapsuleCollider(float radius, float height, Axis direction)
    : _radius(std::isfinite(radius) ? std::fabs(radius) : 0.5f),
      _height(std::isfinite(height) ? std::fabs(height) : 2.0f),
      _direction(direction) {}

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) return;
    _radius = std::fabs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height)) return;
    _height = std::fabs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis direction) {
    if (direction == _direction) return;
    _direction = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::ShapeForScale(const glm::vec3& scale) const {
    const int axis = static_cast<int>(_direction);
    const float along = scale[axis];
    // The modulo picks the two other axes: for Y (1) they are Z (2) and X (0).
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    ColliderShape shape;
    shape.kind = ShapeKind::Capsule;
    shape.axis = _direction;
    shape.radius = _radius * across;
    // Radius 0.5 and height 2 give 0.5 unscaled; at scale (3, 1, 1) the radius becomes 1.5 and 1 -
    // 1.5 is cut to 0, a sphere.
    shape.halfHeight = std::max(0.0f, _height * along * 0.5f - shape.radius);
    return shape;
}

}  // namespace engine
