/*
 * Moves a chaser by writing its position and facing directly. An active step applies the velocity
 * left from earlier frames, lets the ground ray lift the mover, chases from that corrected
 * position and then turns from where it ended up. Falling and pushes live in _velocity, while the
 * chase is scaled by _currentSpeed, which a tween drives. Init must come first: without a target
 * the mover neither chases nor turns.
 */
#include "Enemies/SimpleMover.h"

#include "engine/core/Engine.h"
#include "engine/core/Turns.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenSystem.h"

namespace {
// A horizontal way shorter than this gives no direction (the target straight above or below).
constexpr float kMinDirection = 0.00001f;
// Closer than this squared horizontal distance, the mover keeps its facing.
constexpr float kMinTurnSqr = 0.001f;

// The way turned about the vertical axis: a negative angle turns (0, 0, 1) towards -x.
glm::vec3 TurnAboutUp(const glm::vec3& way, float degrees) {
    return engine::math::AngleAxis(degrees, engine::math::kUp) * way;
}
}  // namespace

void SimpleMover::Init(engine::Transform& target, float speed) {
    _target = &target;
    // Stored before the reset, because the ramp started there runs towards _speed.
    _speed = speed;
    ResetSpeed();
}

void SimpleMover::Tick(bool active, engine::Turns* turns) {
    const float dt = GetEngine().GetTime().DeltaTime();
    ApplyMovement(dt);
    // An inactive mover gains no gravity either, since ApplyGravity is reached only through
    // MoveToTarget; it just drifts on with the velocity it already has.
    if (!active) return;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetEngine());
    CheckGround(physics);
    MoveToTarget(physics, dt);
    ApplyRotation(dt, turns);
}

void SimpleMover::ApplyMovement(float dt) {
    if (_velocity == glm::vec3(0.0f)) return;  // nothing to write
    engine::Transform& own = transform();
    glm::vec3 p = own.Position();
    p.y += _velocity.y * dt;
    p.x += _velocity.x * dt;
    p.z += _velocity.z * dt;
    own.SetPosition(p);
}

void SimpleMover::CheckGround(engine::PhysicsWorld& physics) {
    engine::Transform& own = transform();
    const glm::vec3 feet = own.Position();
    const std::optional<engine::RaycastHit> hit =
        physics.Raycast(feet + glm::vec3(0.0f, kGroundRayHeight, 0.0f), -engine::math::kUp,
                        _GroundCheckDistance, _ObstacleMask);
    _isGrounded = hit.has_value();
    // The check only ever lifts the mover onto what it finds.
    if (hit && hit->point.y > feet.y) own.SetPosition(glm::vec3(feet.x, hit->point.y, feet.z));
}

void SimpleMover::MoveToTarget(engine::PhysicsWorld& physics, float dt) {
    const engine::Transform* target = _target.Get();
    if (!target) return;
    engine::Transform& own = transform();
    // Read after CheckGround so that its lift is kept; AvoidObstacles moves nothing, so this is
    // still current when the step is written.
    const glm::vec3 position = own.Position();
    const glm::vec3 d = target->Position() - position;
    if (engine::math::Magnitude(d) < kStopDistance) return;
    const glm::vec3 h(d.x, 0.0f, d.z);
    const float length = engine::math::Magnitude(h);
    const glm::vec3 dir = length > kMinDirection ? h / length : glm::vec3(0.0f);
    const glm::vec3 v = AvoidObstacles(physics, dir, dt);
    own.SetPosition(position + v * (_currentSpeed * dt));
}

bool SimpleMover::Blocked(engine::PhysicsWorld& physics, const glm::vec3& origin,
                          const glm::vec3& direction) const {
    return physics.Raycast(origin, direction, _AvoidanceDistance, _ObstacleMask).has_value();
}

glm::vec3 SimpleMover::AvoidObstacles(engine::PhysicsWorld& physics, const glm::vec3& direction, float dt) {
    const glm::vec3 origin = transform().Position() + glm::vec3(0.0f, kProbeHeight, 0.0f);
    if (!Blocked(physics, origin, direction)) {
        ApplyGravity(dt);
        return direction;
    }
    // With (0, 0, 1) ahead, the left probe points to about (-0.5, 0, 0.87) and the right one to
    // (0.5, 0, 0.87).
    const glm::vec3 left = TurnAboutUp(direction, -kSideProbeDegrees);
    const glm::vec3 right = TurnAboutUp(direction, kSideProbeDegrees);
    // Both side probes are always cast.
    const bool leftBlocked = Blocked(physics, origin, left);
    const bool rightBlocked = Blocked(physics, origin, right);
    if (!leftBlocked) return left;
    if (!rightBlocked) return right;
    return engine::math::kUp;
}

// The change moves the mover only in the next Tick, as ApplyMovement has already run: an airborne
// frame of 0.02 seconds adds about -0.4. On the ground only downward speed is cleared, so an
// upward push survives.
void SimpleMover::ApplyGravity(float dt) {
    if (!_isGrounded)
        _velocity.y -= _Gravity * dt;
    else if (_velocity.y < 0.0f)
        _velocity.y = 0.0f;
}

void SimpleMover::ApplyRotation(float dt, engine::Turns* turns) {
    const engine::Transform* target = _target.Get();
    if (!target) return;
    engine::Transform& own = transform();
    const glm::vec3 t = target->Position();
    const glm::vec3 p = own.Position();
    const glm::vec3 h(t.x - p.x, 0.0f, t.z - p.z);
    if (h.x * h.x + h.z * h.z <= kMinTurnSqr) return;
    // At 10 per second, a frame of 0.016 seconds blends 16% of the way; from 0.1 seconds on the
    // clamp holds it at 1, a full turn.
    const float blend = engine::math::Clamp01(_RotationSpeed * dt);
    if (turns) {
        turns->Blend(own, h, blend);
        return;
    }
    own.SetRotation(engine::math::BlendRotation(own.Rotation(), engine::math::LookRotation(h, engine::math::kUp), blend));
}

void SimpleMover::ResetSpeed() {
    _velocity = glm::vec3(0.0f);
    _currentSpeed = 0.0f;
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetEngine());
    // Without this, a ramp still running would write _currentSpeed alongside the new one.
    tweens.Kill(*this, kSpeedTweenId);
    tweens
        .Float(
            *this, [this] { return _currentSpeed; }, [this](float v) { _currentSpeed = v; }, _speed,
            kSpeedRampSeconds)
        .SetId(kSpeedTweenId);
}

void SimpleMover::Push(const glm::vec3& direction, float force, float duration) {
    // Clears the old velocity, so pushes do not add up; the old push's tween is killed below, or
    // it would go on overwriting _velocity.
    ResetSpeed();
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetEngine());
    tweens.Kill(*this, kPushTweenId);
    _velocity += engine::math::Normalized(direction) * force;
    // OutQuad sheds speed fastest at first: a push of force 8 is down to 2 after half its
    // duration.
    tweens
        .Vector3(
            *this, [this] { return _velocity; }, [this](glm::vec3 v) { _velocity = v; }, glm::vec3(0.0f),
            duration)
        .SetId(kPushTweenId)
        .SetEase(engine::Ease::OutQuad);
}
