#pragma once
// A box collider: size along the object's X, Y and Z axes (before the object's scale).

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size);

    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

protected:
    ColliderShape ShapeForScale(const glm::vec3& scale) const override;

private:
    glm::vec3 _size{1.0f};
};

}  // namespace engine
