/*
 * Ties a collider component to the physics world: enabling adds it, while disabling, destroying or
 * destructing it removes it. The world sets _world on entry and clears it on removal, so repeated
 * removals do nothing and a property changed outside the world is just stored until the next
 * entry. ScaledShape wraps the subclass's ShapeForScale, cleaning the scale before it and the
 * sizes after it.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

std::uint64_t NextColliderSequence() {
    // The atomic increment keeps numbers unique across threads; the first one handed out is 1.
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

float ClampSize(float v) {
    // NaN has to be caught first, because std::max(NaN, kMinSize) would return NaN.
    if (!std::isfinite(v)) return ColliderShape::kMinSize;
    return std::max(v, ColliderShape::kMinSize);
}

}  // namespace

Collider::Collider() : _sequence(NextColliderSequence()) {}

Collider::~Collider() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (_trigger == trigger) return;
    _trigger = trigger;
    ShapeChanged();
}

void Collider::SetQueryOnly(bool queryOnly) {
    if (_queryOnly == queryOnly) return;
    _queryOnly = queryOnly;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) return;
    _center = center;
    ShapeChanged();
}

int Collider::Layer() const {
    return gameObject().GetLayer();
}

Rigidbody* Collider::AttachedRigidbody() const {
    return _world ? _world->AttachedBody(*this) : nullptr;
}

ColliderShape Collider::ScaledShape(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(scale);
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(s[i])) s[i] = 1.0f;
    ColliderShape shape = ShapeForScale(s);
    shape.centre = _center * s;
    for (int i = 0; i < 3; ++i) shape.halfExtents[i] = ClampSize(shape.halfExtents[i]);
    shape.radius = ClampSize(shape.radius);
    // Unlike the other sizes this may be 0, which makes the capsule a sphere.
    shape.halfHeight = std::isfinite(shape.halfHeight) ? std::max(shape.halfHeight, 0.0f) : 0.0f;
    return shape;
}

void Collider::OnEnabled() {
    PhysicsWorld::Of(GetEngine()).AddCollider(*this);
}

void Collider::OnDisabled() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::OnDestroyed() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (_world) _world->ColliderChanged(*this);
}

}  // namespace engine
