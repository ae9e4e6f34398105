/*
 * Tests a placed box, sphere or capsule against a ray or a sphere, and works out the world box
 * around it. RaycastShape and SphereTouchesShape choose the test by the shape's kind; boxes are
 * handled in their own frame, while spheres and capsules stay in world space. The position passed
 * in must already be the shape's centre, because shape.centre is never read here. Directions must
 * be unit length and rotations unit quaternions, since conjugates serve as inverses and dot
 * products as distances. A ray's hit is written only when the result is true.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Relies on the values of Axis being the component indices 0, 1 and 2.
glm::vec3 AxisVector(Axis axis) {
    glm::vec3 v(0.0f);
    v[static_cast<int>(axis)] = 1.0f;
    return v;
}

// Entry of a ray into a sphere; the origin is known not to lie inside it.
bool RaySphere(const glm::vec3& centre, float radius, const glm::vec3& origin, const glm::vec3& dir,
               float& t) {
    const glm::vec3 m = origin - centre;
    const float b = glm::dot(m, dir);
    if (b > 0.0f) return false;  // heading away
    // Closest approach measured from the centre keeps precision for far origins.
    const glm::vec3 q = m - b * dir;
    const float d2 = glm::dot(q, q);
    const float r2 = radius * radius;
    if (d2 > r2) return false;
    // -b is the distance to the closest approach, and the root is half the chord. Rounding can
    // push the entry just below 0 for an origin on the surface, so it is clamped.
    t = std::max(0.0f, -b - std::sqrt(r2 - d2));
    return true;
}

// Clips the ray against three pairs of faces in the box's frame: it enters at the latest near face
// and leaves at the earliest far one. With half extent 1 along x, an origin at x = -3 and a
// direction of +x, t1 = 2 and t2 = 4, so it enters at 2 with normal -x.
bool RayBox(const ColliderShape& shape, const glm::vec3& position, const glm::quat& rotation,
            const glm::vec3& origin, const glm::vec3& dir, float maxDistance, ShapeRayHit& hit) {
    const glm::quat inv = glm::conjugate(rotation);
    const glm::vec3 lo = inv * (origin - position);
    const glm::vec3 ld = inv * dir;
    const glm::vec3& h = shape.halfExtents;

    bool inside = true;
    float tEnter = -INFINITY;
    float tExit = INFINITY;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // Strict, so an origin exactly on a face counts as outside and can still hit at distance
        // 0.
        if (!(std::fabs(lo[i]) < h[i])) inside = false;
        // Parallel to this pair of faces: dividing would blow up, and the ray either stays between
        // them all along or misses.
        if (std::fabs(ld[i]) < 1e-12f) {
            if (lo[i] < -h[i] || lo[i] > h[i]) return false;
            continue;
        }
        const float inv_d = 1.0f / ld[i];
        float t1 = (-h[i] - lo[i]) * inv_d;
        float t2 = (h[i] - lo[i]) * inv_d;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
        }
        tExit = std::min(tExit, t2);
    }
    if (inside || enterAxis < 0) return false;
    // An exit at 0 or before means the box lies behind, or that the ray leaves it from its
    // surface.
    if (tEnter > tExit || tExit <= 0.0f) return false;
    // The entry can be negative for an origin on a face with the ray running along that face.
    const float t = std::max(tEnter, 0.0f);
    if (t > maxDistance) return false;
    glm::vec3 n(0.0f);
    n[enterAxis] = ld[enterAxis] > 0.0f ? -1.0f : 1.0f;
    hit.distance = t;
    hit.point = origin + dir * t;
    hit.normal = rotation * n;
    return true;
}

bool RayCapsule(const ColliderShape& shape, const glm::vec3& position, const glm::quat& rotation,
                const glm::vec3& origin, const glm::vec3& dir, float maxDistance, ShapeRayHit& hit) {
    const glm::vec3 u = rotation * AxisVector(shape.axis);
    const float hh = shape.halfHeight;
    const float r = shape.radius;
    const glm::vec3 a = position - u * hh;
    const glm::vec3 b = position + u * hh;

    const glm::vec3 ao = origin - a;
    const float s0 = std::clamp(glm::dot(ao, u), 0.0f, 2.0f * hh);
    const glm::vec3 toOrigin = ao - u * s0;
    // Measured from the nearest point of the segment between the cap centres. Passing this also
    // puts the origin outside both cap spheres, as RaySphere requires.
    if (glm::dot(toOrigin, toOrigin) < r * r) return false;  // starts inside

    // The first entry into the union of the side and the two caps is the earliest entry
    // into any of them.
    float best = INFINITY;
    glm::vec3 bestNormal(0.0f);
    float t = 0.0f;
    if (RaySphere(a, r, origin, dir, t) && t < best) {
        best = t;
        bestNormal = origin + dir * t - a;
    }
    if (RaySphere(b, r, origin, dir, t) && t < best) {
        best = t;
        bestNormal = origin + dir * t - b;
    }
    const float du = glm::dot(dir, u);
    const glm::vec3 dp = dir - u * du;
    const glm::vec3 op = ao - u * glm::dot(ao, u);
    const float qa = glm::dot(dp, dp);
    // Only the parts across the axis matter to the side. A ray nearly along the axis has none to
    // divide by, and enters through a cap.
    if (qa > 1e-12f) {
        const float tq = -glm::dot(op, dp) / qa;
        const glm::vec3 q = op + dp * tq;
        const float d2 = glm::dot(q, q);
        if (d2 <= r * r) {
            // Dividing by qa turns a distance across the axis into one along the ray. With radius
            // 1, halfHeight 1, axis Y and a ray along +x from (-3, 0, 0), ts = 3 - 1 = 2, ahead of
            // the caps' 3.
            const float ts = tq - std::sqrt((r * r - d2) / qa);
            if (ts >= 0.0f && ts < best) {
                const float s = glm::dot(ao + dir * ts, u);
                // The side ends at the cap centres; beyond them the endless cylinder is not part
                // of the capsule.
                if (s >= 0.0f && s <= 2.0f * hh) {
                    best = ts;
                    bestNormal = op + dp * ts;
                }
            }
        }
    }
    if (!(best <= maxDistance)) return false;
    const float len = glm::length(bestNormal);
    hit.distance = best;
    hit.point = origin + dir * best;
    // A radius of 0 leaves no outward vector to normalise, so the normal faces back along the ray.
    hit.normal = len > 0.0f ? bestNormal / len : -dir;
    return true;
}

}  // namespace

void ShapeBounds(const ColliderShape& shape, const glm::vec3& position, const glm::quat& rotation,
                 glm::vec3& min, glm::vec3& max) {
    // Already the whole answer for a sphere; a capsule adds to it and a box replaces it.
    glm::vec3 reach(shape.radius);
    switch (shape.kind) {
        case ShapeKind::Box: {
            // Each axis of the box, turned, reaches out by its half extent along each world axis.
            const glm::mat3 turn = glm::mat3_cast(rotation);
            reach = glm::abs(turn[0]) * shape.halfExtents.x + glm::abs(turn[1]) * shape.halfExtents.y +
                    glm::abs(turn[2]) * shape.halfExtents.z;
            break;
        }
        case ShapeKind::Sphere:
            break;
        case ShapeKind::Capsule:
            // The cap centres lie this far out along each world axis, and the radius goes on top.
            reach += glm::abs(rotation * AxisVector(shape.axis)) * shape.halfHeight;
            break;
    }
    min = position - reach;
    max = position + reach;
}

bool RaycastShape(const ColliderShape& shape, const glm::vec3& position, const glm::quat& rotation,
                  const glm::vec3& origin, const glm::vec3& direction, float maxDistance, ShapeRayHit& hit) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return RayBox(shape, position, rotation, origin, direction, maxDistance, hit);
        case ShapeKind::Sphere: {
            const glm::vec3 m = origin - position;
            if (glm::dot(m, m) < shape.radius * shape.radius) return false;  // starts inside
            float t = 0.0f;
            if (!RaySphere(position, shape.radius, origin, direction, t) || t > maxDistance) return false;
            hit.distance = t;
            hit.point = origin + direction * t;
            const glm::vec3 n = m + direction * t;
            const float len = glm::length(n);
            hit.normal = len > 0.0f ? n / len : -direction;
            return true;
        }
        case ShapeKind::Capsule:
            return RayCapsule(shape, position, rotation, origin, direction, maxDistance, hit);
    }
    return false;
}

bool SphereTouchesShape(const ColliderShape& shape, const glm::vec3& position, const glm::quat& rotation,
                        const glm::vec3& centre, float radius) {
    switch (shape.kind) {
        case ShapeKind::Box: {
            const glm::vec3 local = glm::conjugate(rotation) * (centre - position);
            // The nearest point of the box; a centre inside is its own nearest point, giving
            // distance 0 and so a touch.
            const glm::vec3 closest = glm::clamp(local, -shape.halfExtents, shape.halfExtents);
            const glm::vec3 d = local - closest;
            return glm::dot(d, d) <= radius * radius;
        }
        case ShapeKind::Sphere: {
            const glm::vec3 d = centre - position;
            const float reach = radius + shape.radius;
            return glm::dot(d, d) <= reach * reach;
        }
        case ShapeKind::Capsule: {
            const glm::vec3 u = rotation * AxisVector(shape.axis);
            const float s = std::clamp(glm::dot(centre - position, u), -shape.halfHeight, shape.halfHeight);
            const glm::vec3 d = centre - (position + u * s);
            const float reach = radius + shape.radius;
            return glm::dot(d, d) <= reach * reach;
        }
    }
    return false;
}

}  // namespace engine
