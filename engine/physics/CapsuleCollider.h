#pragma once
// A capsule collider: a cylinder with half-sphere caps, lying along one of the object's axes
// (Y by default). Height is the full length including both caps; a height below twice the
// radius gives a sphere. The object's scale along the axis scales the height, the larger of
// the other two scales the radius.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, Axis direction = Axis::Y);

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    Axis Direction() const { return _direction; }
    void SetDirection(Axis direction);

protected:
    ColliderShape ShapeForScale(const glm::vec3& scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    Axis _direction = Axis::Y;
};

}  // namespace engine
