#pragma once
// A rigid body on its object. Its shape is made of the solid colliders on the same object
// (colliders on child objects stay static colliders of their own). A dynamic body is moved by
// the simulation and writes its pose to its object's placement after every physics step
// (the object's scale is kept); setting the object's placement moves the body there.
// A kinematic body follows its object (or MovePosition/MoveRotation) and pushes dynamic bodies
// without being pushed.
//
// Settings may be changed at any time, also while the body is not in the world (disabled
// component or inactive object); they apply when it enters the world.
//
// Drag and angular drag are rates per second: with no other force a velocity v becomes
// v * e^(-drag * t) after t seconds. A drag of 0 keeps the velocity.
// Bodies never fall asleep.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyNode;
}

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    // Values that are not finite or not positive are refused with a warning.
    void SetMass(float mass);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);

    // Switching at any time is fine. A kinematic body keeps the velocity it had as a dynamic
    // body and gets it back when it becomes dynamic again, so a teleport while kinematic never
    // flings it. Switching to dynamic takes the object's current placement.
    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);

    // Freezes rotation about every axis: contacts and forces no longer turn the body.
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);

    // World-space velocity in units per second. While kinematic, the velocity kept for when
    // the body becomes dynamic again.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // World-space angular velocity in radians per second.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);

    // An impulse through the centre: the velocity changes by impulse / mass at once.
    // Ignored while kinematic.
    void AddImpulse(const glm::vec3& impulse);
    // A force through the centre for the next physics step. Ignored while kinematic.
    void AddForce(const glm::vec3& force);

    // Moves the body to this pose during the next physics step (a kinematic body sweeps there,
    // pushing dynamic bodies; a dynamic one is placed there). The object follows after that
    // step. Out of the world, the object's placement is set at once.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // The body's pose in the world (its object's placement while out of the world).
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    bool InWorld() const { return _node != nullptr; }

    void OnEnabled() final;
    void OnDisabled() final;
    void OnDestroyed() final;

private:
    friend class PhysicsWorld;

    PhysicsWorld* _world = nullptr;
    detail::BodyNode* _node = nullptr;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _kinematic = false;
    bool _freezeRotation = false;
    // The velocities while the body is out of the world, or kept while it is kinematic.
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
};

}  // namespace engine
