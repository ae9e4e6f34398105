#pragma once
// The shape of a collider as the physics world sees it (its object's scale already applied),
// the box along the world axes that holds it, and the exact ray and sphere tests against such a
// shape placed in the world.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule };
enum class Axis { X = 0, Y = 1, Z = 2 };

struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 centre{0.0f};       // offset of the shape from its object's origin, in the object's frame
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere and capsule
    float halfHeight = 0.0f;      // capsule: half the distance between the centres of its two caps
    Axis axis = Axis::Y;          // capsule: the axis it lies along

    // The smallest half size a scaled shape keeps, so that a scale of 0 gives a tiny shape
    // rather than a degenerate one.
    static constexpr float kMinSize = 1e-4f;
};

struct ShapeRayHit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

// The smallest box along the world axes that holds the shape whose centre lies at position with
// the given rotation (a unit quaternion).
void ShapeBounds(const ColliderShape& shape, const glm::vec3& position, const glm::quat& rotation,
                 glm::vec3& min, glm::vec3& max);

// A ray from origin along direction (unit length) against the shape whose centre lies at
// position with the given rotation. Hits where the ray enters the shape, within maxDistance.
// A ray that starts inside the shape does not hit it; one that starts on its surface and goes
// in hits at distance 0.
bool RaycastShape(const ColliderShape& shape, const glm::vec3& position, const glm::quat& rotation,
                  const glm::vec3& origin, const glm::vec3& direction, float maxDistance, ShapeRayHit& hit);

// True when the sphere touches or intersects the shape.
bool SphereTouchesShape(const ColliderShape& shape, const glm::vec3& position, const glm::quat& rotation,
                        const glm::vec3& centre, float radius);

}  // namespace engine
