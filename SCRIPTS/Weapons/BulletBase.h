#pragma once
// The base of the bullets that ranged weapons fire. A bullet aims at the point where its target
// stood when it was fired and never follows it; it hits its target when it comes near enough
// to where the target is now, and it belongs to no one: it destroys itself after a hit, on
// arrival, or once its target is gone.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class BulletBase : public engine::Component {
public:
    // One frame of flight.
    virtual void MoveToTarget() = 0;
    // Once, right after the bullet was made: puts it at startPos and aims it at target's
    // position now.
    virtual void Init(const glm::vec3& startPos, engine::Transform& target, int damage);
    // Deals the damage to the IAttackable on target's own object, if it has one (whether it
    // is in play or not), and destroys the bullet either way.
    virtual void OnHitTarget(engine::Transform& target);

    const glm::vec3& AimPoint() const { return _targetLastPos; }
    int Damage() const { return _damage; }

protected:
    // Destroys the bullet's object (at the end of the frame); true once it is going.
    void DestroySelf();
    bool IsGone() const { return _gone; }

    engine::Ref<engine::Transform> _target;
    int _damage = 0;
    glm::vec3 _targetLastPos{0.0f};
    engine::Ref<engine::Transform> _transform;

private:
    bool _gone = false;
};
