#pragma once
// Moves the player character on its rigid body with the on-screen joystick, jumps from the
// jump button, turns the body towards where it runs and turns the view with touch drags.
//
// The view is a rig of two pivots: a horizontal one that turns about the world's vertical axis
// (yaw) and gives the movement its axes, and a vertical one under it that tilts about its local
// x axis (pitch, held within -60 to 90 degrees).
//
// Not stepped by the engine: PlayerController calls Tick every frame and FixedTick every
// physics step once the character is initialised. While the character is dead it stands
// still (it can still fall) and cannot jump; the view still turns.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"

namespace engine {
class Joystick;
}
class InputManager;
class PlayerController;
class PlayerStats;
class SettingsManager;

class PlayerMove : public engine::Component {
public:
    // The pitch pivot, the yaw pivot, the body that turns to face the movement, and the
    // character's animator (bool "Jump", float "Speed") (authored).
    engine::Ref<engine::Transform> _ViewRotateVertical;
    engine::Ref<engine::Transform> _ViewRotateHorizontal;
    engine::Ref<engine::Transform> _BodyContainer;
    engine::Ref<engine::Animator> _Anim;

    // How far below the object's position the ground is looked for, and the steepest ground
    // that still counts as ground, in degrees.
    static constexpr float kGroundRayLength = 0.2f;
    static constexpr float kMaxGroundAngle = 45.0f;

    void Inject(engine::Container& c) override;

    // Takes the rigid body on this object and freezes its rotation, follows the speed and jump
    // stats (pushing the definition's values through them) and listens to the jump button.
    void Init();

    // Every frame: speed-factor recovery, ground check, animator, movement direction and body
    // turn. Virtual so that a test can watch the order in which the character is stepped.
    virtual void Tick();
    // Every physics step: applies the movement, then caps the horizontal speed.
    virtual void FixedTick();

    // Turns the view by a touch drag of h, v pixels since the last frame. Does nothing while the
    // view is locked, while paused (frame time 0) or for values that are not finite.
    void RotateView(float h, float v);

    // A hit slows the character down: the speed factor drops to 0.3 and recovers towards 1.
    void DecreseSpeed();

    engine::Rigidbody* Rb() const { return _rb.Get(); }

    bool IsGrounded() const { return _isGrounded; }
    const glm::vec3& MoveDirection() const { return _moveDirection; }
    float Speed() const { return _speed; }
    float JumpForce() const { return _jumpForce; }
    float SpeedCoef() const { return _speedCoef; }
    float CamRotationY() const { return _camRotationY; }
    float CurrentY() const { return _currentY; }

private:
    void Jump();
    void OnChangeSpeed(float newSpeed) { _speed = newSpeed; }
    void OnChangeJumpPower(float newJumpPower) { _jumpForce = newJumpPower; }
    void MoveHandle();
    void CheckGround();
    void Move();
    void LimitSpeed();
    bool IsDead() const;
    float Sens() const;

    bool _isGrounded = false;
    glm::vec3 _moveDirection{0.0f};
    float _speed = 15.0f;
    float _jumpForce = 3.0f;
    float _camRotationY = 0.0f;
    float _currentY = 0.0f;
    float _yVelocity = 0.0f;
    float _xVelocity = 0.0f;
    float _speedCoef = 1.0f;
    engine::Ref<engine::Rigidbody> _rb;

    engine::Ref<InputManager> _inputManager;
    engine::Ref<PlayerController> _player;
    engine::Ref<engine::Joystick> _joystick;
    engine::Ref<SettingsManager> _settings;  // the stored view sensitivity
    engine::Ref<PlayerStats> _playerStats;
};
