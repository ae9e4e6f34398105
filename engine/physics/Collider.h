#pragma once
// Base of the collider components: a shape on its object that rays and overlap queries find
// and that rigid bodies collide with (unless it is a trigger or query-only, which only queries
// see).
//
// A collider takes part while it is enabled and its object is active in the hierarchy.
// With an enabled rigid body on the same object, a solid collider is part of that body;
// otherwise it is static and follows its object's placement (moving it is fine). The object's
// scale applies to the shape; a scale near 0 leaves a tiny shape, never a broken one.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderNode;
}

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // A trigger is found by queries (see PhysicsWorld::QueriesHitTriggers) but never collides.
    bool IsTrigger() const { return _trigger; }
    void SetTrigger(bool trigger);

    // A query-only collider is found by rays and overlap spheres exactly like any other (same
    // layers, trigger setting, order of results) but never collides and is never part of a
    // rigid body, not even one on its own object (it follows its object like a trigger there).
    // It costs the physics step nothing, and entering or leaving the world costs a logarithm of
    // the number of colliders. Meant for the many things that only queries look for: pickups,
    // breakables, and enemies that move themselves. Off by default; the ground and walls that
    // bodies stand on must stay off.
    bool IsQueryOnly() const { return _queryOnly; }
    void SetQueryOnly(bool queryOnly);

    // Offset of the shape from the object's origin, in the object's frame (scaled with it).
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);

    // The layer of the collider's object.
    int Layer() const;
    // The enabled rigid body this collider is part of, or null for a static collider, a trigger
    // or a query-only collider.
    Rigidbody* AttachedRigidbody() const;
    // True while the collider takes part in the physics world.
    bool InWorld() const { return _node != nullptr; }
    // Creation order of colliders; overlap queries list their results in ascending order of it.
    std::uint64_t Sequence() const { return _sequence; }

    // The shape with the given object scale applied (absolute values; tiny sizes clamped).
    ColliderShape ScaledShape(const glm::vec3& scale) const;

    void OnEnabled() final;
    void OnDisabled() final;
    void OnDestroyed() final;

protected:
    // The shape of the subclass for an object scale whose components are all >= 0; the centre
    // is filled in by the base.
    virtual ColliderShape ShapeForScale(const glm::vec3& scale) const = 0;
    // Subclasses call this when a property of their shape changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    PhysicsWorld* _world = nullptr;
    detail::ColliderNode* _node = nullptr;
    std::uint64_t _sequence;
    glm::vec3 _center{0.0f};
    bool _trigger = false;
    bool _queryOnly = false;
};

}  // namespace engine
