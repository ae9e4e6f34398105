#pragma once
// Something that can be hit: the player character, and the enemies.

namespace engine {
class Transform;
}

class IAttackable {
public:
    virtual ~IAttackable() = default;
    // Whether it can be hit now.
    virtual bool Activated() const = 0;
    // A hit for damage points.
    virtual void TakeDamage(int damage) = 0;
    // Where it stands.
    virtual engine::Transform& GetTransform() = 0;
};
