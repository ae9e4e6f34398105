#pragma once
// Something that can be hit: the player character, and the enemies.

#include <string_view>

namespace engine {
class Transform;
}

// The physics layer of the enemies, which the weapons look for by name.
inline constexpr std::string_view kEnemyLayerName = "Enemy";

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
