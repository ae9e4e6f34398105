/*
 * Splits movement between two steps that share fields. The frame step turns the joystick into
 * _moveDirection, refreshes the ground flag and lets the speed factor recover; the physics step
 * reads these and writes the horizontal velocity of the rigid body. Vertical velocity is passed
 * through there, so in this class only Jump changes it. Inject has to run before Init, which
 * subscribes through the resolved references.
 */
#include "Player/PlayerMove.h"

#include <cmath>

#include "InputManager/InputManager.h"
#include "InputManager/InputStatePlayerInGame.h"
#include "Player/PlayerController.h"
#include "Player/PlayerHealth.h"
#include "Player/PlayerSO.h"
#include "Player/PlayerStats.h"
#include "Settings/SettingsManager.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Joystick.h"

namespace {
constexpr float kHitSpeedCoef = 0.3f;
constexpr float kViewSmoothTime = 0.05f;
constexpr float kMinPitch = -60.0f;
constexpr float kMaxPitch = 90.0f;
// Below this joystick length the character brakes instead of running.
constexpr float kMinMoveInput = 0.1f;
// The part of the previous horizontal velocity that carries over into a running step.
constexpr float kCarriedVelocity = 0.1f;
// A 45-degree slope's normal measures a hair above 45 degrees in single precision.
constexpr float kGroundAngleTolerance = 1e-4f;
}  // namespace

void PlayerMove::Inject(engine::Container& c) {
    _inputManager = c.Resolve<InputManager>();
    _player = c.Resolve<PlayerController>();
    _joystick = c.Resolve<engine::Joystick>();
    _settings = c.Resolve<SettingsManager>();
    _playerStats = c.Resolve<PlayerStats>();
}

void PlayerMove::Init() {
    engine::Log& log = GetEngine().GetLog();
    _rb = gameObject().GetComponent<engine::Rigidbody>();
    // The body turns through its own pivot, so contacts must not tip or spin the physics object.
    if (engine::Rigidbody* rb = _rb.Get())
        rb->SetFreezeRotation(true);
    else
        log.Warning("PlayerMove: no rigid body on the player; the character cannot move");

    if (PlayerStats* stats = _playerStats.Get()) {
        stats->OnMoveSpeedChanged.AddListener(*this, [this](float speed) { OnChangeSpeed(speed); });
        stats->OnJumpPowerChanged.AddListener(*this, [this](float power) { OnChangeJumpPower(power); });
        // The listeners come first, so the definition's values reach this part through them.
        if (const PlayerSO* so = stats->PlayerSO()) {
            // The setters raise their event even for an unchanged value. With 5 in both the stat
            // block and the definition, _speed still goes from its initial 15 to 5.
            stats->SetJumpPower(so->JumpPower);
            stats->SetMoveSpeed(so->MoveSpeed);
        }
    }

    InputManager* inputManager = _inputManager.Get();
    InputStatePlayerInGame* inGame = inputManager ? inputManager->PlayerInputInGameState.Get() : nullptr;
    if (inGame)
        inGame->JumpButtonClickEvent.AddListener(*this, [this] { Jump(); });
    else
        log.Warning("PlayerMove: no in-game input state; the jump button does nothing");
}

void PlayerMove::Tick() {
    MoveHandle();
}

void PlayerMove::FixedTick() {
    Move();
    LimitSpeed();
}

// Without a controller or a health part the character counts as alive and stays movable.
bool PlayerMove::IsDead() const {
    PlayerController* player = _player.Get();
    PlayerHealth* health = player ? player->PlayerHealthService() : nullptr;
    return health && health->IsDead();
}

float PlayerMove::Sens() const {
    const SettingsManager* settings = _settings.Get();
    return static_cast<float>(settings ? settings->Sens() : SettingsManager::kDefaultSens);
}

void PlayerMove::DecreseSpeed() {
    // Set rather than multiplied, so repeated hits do not stack; each one restarts the recovery
    // from the same point.
    _speedCoef = kHitSpeedCoef;
}

void PlayerMove::MoveHandle() {
    const float dt = GetEngine().GetTime().DeltaTime();
    // Each frame closes a share of the gap to 1: after a hit, a 0.02 s frame gives t = 0.04 and
    // moves the factor from 0.3 to 0.328. The clamp keeps a frame longer than half a second from
    // overshooting 1.
    const float t = engine::math::Clamp(2.0f * dt, 0.0f, 1.0f);
    _speedCoef = _speedCoef + (1.0f - _speedCoef) * t;

    engine::Joystick* joystick = _joystick.Get();
    const float h = joystick ? joystick->Horizontal() : 0.0f;
    const float v = joystick ? joystick->Vertical() : 0.0f;

    // Done before the death check, so the animator still sees a dead character fall and land.
    CheckGround();
    engine::Animator* anim = _Anim.Get();
    if (anim) anim->SetBool("Jump", !_isGrounded);

    if (IsDead()) {
        // The direction keeps its last value and the body its facing.
        if (anim) anim->SetFloat("Speed", 0.0f);
        return;
    }
    if (anim) anim->SetFloat("Speed", std::sqrt(h * h + v * v));

    // The direction is not normalized here: a half-pushed stick gives a shorter vector and so a
    // slower run in Move.
    if (engine::Transform* yaw = _ViewRotateHorizontal.Get())
        _moveDirection = yaw->Right() * h + yaw->Forward() * v;
    else
        _moveDirection = engine::math::kRight * h + engine::math::kForward * v;

    const glm::vec3 n = engine::math::Normalized(_moveDirection);
    engine::Transform* body = _BodyContainer.Get();
    // A centred stick has no direction to face, so the body keeps its last rotation.
    if (body && engine::math::Magnitude(n) > 0.0f) {
        const glm::quat facing = engine::math::LookRotation(n, engine::math::kUp);
        body->SetRotation(engine::math::BlendRotation(body->Rotation(), facing, Sens() * 100.0f * dt));
    }
}

void PlayerMove::CheckGround() {
    // Cleared first, so a ray that hits nothing leaves the character airborne.
    _isGrounded = false;
    const glm::vec3 origin = transform().Position();
    const std::optional<engine::RaycastHit> hit = engine::PhysicsWorld::Of(GetEngine()).Raycast(
        origin, -engine::math::kUp, kGroundRayLength, engine::kDefaultRaycastLayers);
    if (!hit) return;
    // Flat ground measures 0 degrees and a wall 90; ground that is too steep counts as air, which
    // also blocks the jump.
    _isGrounded =
        engine::math::Angle(hit->normal, engine::math::kUp) <= kMaxGroundAngle + kGroundAngleTolerance;
}

void PlayerMove::Move() {
    engine::Rigidbody* rb = _rb.Get();
    if (!rb) return;
    const glm::vec3 vel = rb->Velocity();
    if (IsDead()) {
        rb->SetVelocity(glm::vec3(0.0f, vel.y, 0.0f));
        return;
    }
    if (engine::math::Magnitude(_moveDirection) >= kMinMoveInput) {
        // The carried part alone would settle above the wanted speed: at speed 5 with a full
        // stick, 5 becomes 5 + 0.5 = 5.5, which LimitSpeed cuts back to 5. Just after a hit the
        // same run gives 1.5 + 0.5 = 2.
        rb->SetVelocity(glm::vec3(_moveDirection.x * _speed * _speedCoef + kCarriedVelocity * vel.x, vel.y,
                                  _moveDirection.z * _speed * _speedCoef + kCarriedVelocity * vel.z));
        return;
    }
    // Braking: the horizontal velocity goes straight towards zero.
    PlayerStats* stats = _playerStats.Get();
    const PlayerSO* so = stats ? stats->PlayerSO() : nullptr;
    const float drag = so ? so->Drag : 1.0f;
    const float dt = GetEngine().GetTime().DeltaTime();
    // The step is a fixed amount, not a share of the velocity: speed 5, drag 1 and a dt of 0.02
    // take off 0.1, so a run at 5 stops after 50 calls.
    const glm::vec3 flat =
        engine::math::MoveTowards(glm::vec3(vel.x, 0.0f, vel.z), glm::vec3(0.0f), _speed * drag * dt);
    rb->SetVelocity(glm::vec3(flat.x, vel.y, flat.z));
}

// Must follow Move, whose result it trims. Only the horizontal length is capped, so falls and
// jumps keep their speed.
void PlayerMove::LimitSpeed() {
    engine::Rigidbody* rb = _rb.Get();
    if (!rb) return;
    const glm::vec3 vel = rb->Velocity();
    glm::vec3 flat(vel.x, 0.0f, vel.z);
    // The cap is the speed itself, whatever the speed factor.
    if (engine::math::Magnitude(flat) > _speed) {
        flat = engine::math::Normalized(flat) * _speed;
        rb->SetVelocity(glm::vec3(flat.x, vel.y, flat.z));
    }
}

void PlayerMove::Jump() {
    engine::Rigidbody* rb = _rb.Get();
    if (!rb || IsDead() || !_isGrounded) return;
    const glm::vec3 vel = rb->Velocity();
    // Dropping the vertical velocity first makes the jump equally strong on a slope, where the
    // character may be moving up or down.
    rb->SetVelocity(glm::vec3(vel.x, 0.0f, vel.z));
    rb->AddImpulse(engine::math::kUp * _jumpForce);
}

void PlayerMove::RotateView(float h, float v) {
    PlayerController* player = _player.Get();
    if (player && player->LockViewRotation) return;
    const float dt = GetEngine().GetTime().DeltaTime();
    // The angles and smoothing velocities feed the next call, so one bad value could stay in the
    // view for good.
    if (dt == 0.0f || !std::isfinite(h) || !std::isfinite(v)) return;
    engine::Transform* yaw = _ViewRotateHorizontal.Get();
    engine::Transform* pitch = _ViewRotateVertical.Get();
    const float sens = Sens();

    // Reading the pivot picks up turns made elsewhere; the stored angle is the start only when
    // there is no pivot.
    const float y0 = yaw ? yaw->EulerAngles().y : _currentY;
    _currentY = engine::math::SmoothDampAngle(y0, y0 + sens * h * dt, _yVelocity, kViewSmoothTime,
                                              engine::math::kInfinity, dt);

    // The target is clamped before smoothing, so the view eases into the limit: at 89 degrees, a
    // drag worth 3 more aims at 90, not 92. A positive v lowers the angle.
    const float pitchTarget = engine::math::Clamp(_camRotationY - sens * v * dt, kMinPitch, kMaxPitch);
    _camRotationY = engine::math::SmoothDamp(_camRotationY, pitchTarget, _xVelocity, kViewSmoothTime,
                                             engine::math::kInfinity, dt);

    if (yaw) yaw->SetRotation(engine::math::EulerToQuat(glm::vec3(0.0f, _currentY, 0.0f)));
    if (pitch) pitch->SetLocalEulerAngles(glm::vec3(_camRotationY, 0.0f, 0.0f));
}
