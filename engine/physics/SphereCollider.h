#pragma once
// A sphere collider. A non-uniform object scale uses its largest component.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius);

    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    ColliderShape ShapeForScale(const glm::vec3& scale) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
