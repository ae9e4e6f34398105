#pragma once
// Moves one enemy through the level without a rigid body, writing its placement directly: it
// chases a target (the player), keeps itself on the ground with a short ray, probes ahead for
// obstacles and turns towards the target. Its chasing speed drops to 0 on every reset (a hit,
// a removal) and ramps back to full over one second of scaled time. Nothing in it collides:
// what its rays do not report, it passes through.
//
// It has no frame call: its enemy initialises it once, steps it every frame while in play and
// resets it on every hit and every removal.
//
// Blocked ahead, the mover steers along the clear side probe (the left one first) and rises
// only when the way ahead and both sides are blocked.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Turns;
}

class SimpleMover : public engine::Component {
public:
    // The tween ids of the speed ramp and of a push, looked up with this mover as target.
    static constexpr const char* kSpeedTweenId = "SimpleMover_SpeedTween";
    static constexpr const char* kPushTweenId = "SimpleMover_PushTween";
    // Closer to the target than this (in 3D), the mover stops chasing.
    static constexpr float kStopDistance = 0.5f;
    // The side probes are the way ahead turned by this many degrees either way.
    static constexpr float kSideProbeDegrees = 30.0f;
    // The ground ray starts this far above the feet; the obstacle probes this far.
    static constexpr float kGroundRayHeight = 0.9f;
    static constexpr float kProbeHeight = 1.0f;
    // Seconds of scaled time the speed takes to ramp back to full after a reset.
    static constexpr float kSpeedRampSeconds = 1.0f;

    // Authored.
    float _Gravity = 19.81f;                  // units per second squared, while not grounded
    float _RotationSpeed = 10.0f;             // blend factor per second towards the target
    float _AvoidanceDistance = 2.0f;          // length of the three obstacle probes
    engine::LayerMask _ObstacleMask = 0;      // what the probes and the ground ray hit
    float _GroundCheckDistance = 0.2f;        // length of the ground ray

    // Keeps the target and the full speed, then resets the speed (the first ramp begins).
    void Init(engine::Transform& target, float speed);
    // One frame: the stored velocity always moves it; when active it also checks the ground,
    // chases (probing ahead) and turns: at once, or, given turns, at their next Apply.
    void Tick(bool active, engine::Turns* turns = nullptr);
    // Stops it dead (velocity and chasing speed 0) and ramps the chasing speed back to full over
    // one second; a reset during a ramp starts it again from 0.
    void ResetSpeed();
    // A push along direction that decays to nothing over duration (nothing in the game pushes).
    void Push(const glm::vec3& direction, float force, float duration);

    float CurrentSpeed() const { return _currentSpeed; }
    float Speed() const { return _speed; }
    const glm::vec3& Velocity() const { return _velocity; }
    bool IsGrounded() const { return _isGrounded; }

private:
    void ApplyMovement(float dt);
    void CheckGround(engine::PhysicsWorld& physics);
    void MoveToTarget(engine::PhysicsWorld& physics, float dt);
    glm::vec3 AvoidObstacles(engine::PhysicsWorld& physics, const glm::vec3& direction, float dt);
    void ApplyRotation(float dt, engine::Turns* turns);
    void ApplyGravity(float dt);
    bool Blocked(engine::PhysicsWorld& physics, const glm::vec3& origin, const glm::vec3& direction) const;

    engine::Ref<engine::Transform> _target;
    glm::vec3 _velocity{0.0f};
    bool _isGrounded = false;
    float _speed = 5.0f;
    float _currentSpeed = 0.0f;
};
