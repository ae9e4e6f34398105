// PlayerMove: running, braking and the speed cap on the rigid body, the slow-down after a hit,
// the ground check and the jump, the view turning, and what a pause and death stop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "PlayerFixture.h"
#include "engine/math/Math.h"
#include "engine/services/PreferenceStore.h"

using gametest::PlayerRun;
using gametest::PlayerRunSetup;

namespace {

PlayerRunSetup InTheAir() {
    PlayerRunSetup s;
    s.flatGround = false;
    s.spawn = {0.0f, 500.0f, 0.0f};
    return s;
}

float Yaw(PlayerRun& f) {
    return f.parts.yawPivot->EulerAngles().y;
}

}  // namespace

TEST(PlayerMove, AFullJoystickSettlesAtExactlyTheSpeedAlongTheViewsAxes) {
    PlayerRun f(InTheAir());  // no ground: nothing but the movement changes the horizontal velocity
    f.Load();
    f.Hold(engine::Key::D);
    f.Frames(10, 0.02f);
    // A tenth of the previous velocity carries over (it would tend to 5 / 0.9); the cap stops it.
    EXPECT_EQ(f.Velocity().x, 5.0f);
    EXPECT_EQ(f.Velocity().z, 0.0f);
    EXPECT_EQ(f.parts.animator->GetFloat("Speed"), 1.0f);

    f.Hold(engine::Key::W);  // diagonal keys: a direction longer than 1, still capped
    f.Frames(10, 0.02f);
    EXPECT_NEAR(f.FlatSpeed(), 5.0f, 1e-5f);
    EXPECT_FLOAT_EQ(f.Velocity().x, f.Velocity().z);

    // The movement follows the view's yaw: turned a quarter right, forward runs along +X.
    f.Release(engine::Key::D);
    f.parts.yawPivot->SetRotation(engine::math::EulerToQuat({0.0f, 90.0f, 0.0f}));
    f.Frames(10, 0.02f);
    EXPECT_NEAR(f.Velocity().x, 5.0f, 1e-5f);
    EXPECT_NEAR(f.Velocity().z, 0.0f, 1e-5f);
    // The body faces where it runs.
    EXPECT_NEAR(f.parts.bodyContainer->Forward().x, 1.0f, 1e-5f);
}

TEST(PlayerMove, OnTheGroundTheSpeedNeverPassesTheCap) {
    PlayerRun f;
    f.Load();
    f.Hold(engine::Key::A);
    float fastest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        f.Frames(1);
        fastest = std::max(fastest, f.FlatSpeed());
    }
    EXPECT_LE(fastest, 5.0f);
    EXPECT_GT(fastest, 4.5f);
    EXPECT_LT(f.player->transform().Position().x, -3.0f);
}

TEST(PlayerMove, WithoutInputTheVelocityBrakesAtSpeedTimesDragPerSecondAndTheBodyKeepsItsFacing) {
    PlayerRun f(InTheAir());
    f.so.Drag = 2.0f;  // 5 x 2 x 0.02 = 0.2 per physics step
    f.Load();
    f.Hold(engine::Key::D);
    f.Frames(10, 0.02f);
    f.Release(engine::Key::D);
    f.Frames(1, 0.02f);  // this frame's physics step still ran with the held key
    ASSERT_EQ(f.Velocity().x, 5.0f);
    const glm::quat facing = f.parts.bodyContainer->Rotation();

    f.Frames(10, 0.02f);
    EXPECT_NEAR(f.Velocity().x, 3.0f, 1e-5f);
    EXPECT_EQ(f.parts.animator->GetFloat("Speed"), 0.0f);
    f.Frames(16, 0.02f);  // 25 steps of 0.2, and one more for the rounding of the float steps
    EXPECT_EQ(f.Velocity().x, 0.0f);
    EXPECT_EQ(f.parts.bodyContainer->Rotation(), facing);
}

TEST(PlayerMove, AHitSlowsTheCharacterWhichRecoversAtSixtyFramesPerSecondButNotWhilePaused) {
    PlayerRun f;
    f.Load();
    f.Frames(5);
    f.health->TakeDamage(0);
    EXPECT_EQ(f.move->SpeedCoef(), 0.3f);

    f.gameManager->SetPauseGame(true);
    f.Frames(30);
    EXPECT_EQ(f.move->SpeedCoef(), 0.3f);
    f.gameManager->SetPauseGame(false);

    // coef = 1 - 0.7 (1 - 2/60)^frames
    f.Frames(30);
    EXPECT_NEAR(f.move->SpeedCoef(), 1.0 - 0.7 * std::pow(29.0 / 30.0, 30), 1e-4);  // about 0.75
    f.Frames(30);
    EXPECT_NEAR(f.move->SpeedCoef(), 1.0 - 0.7 * std::pow(29.0 / 30.0, 60), 1e-4);  // about 0.91

    // Another hit sets 0.3 again, with no stacking.
    f.health->TakeDamage(0);
    f.health->TakeDamage(0);
    EXPECT_EQ(f.move->SpeedCoef(), 0.3f);
}

TEST(PlayerMove, GroundIsWhatLiesAtMost0Point2BelowTheFeetAndNoSteeperThan45Degrees) {
    struct Case {
        float slope;   // degrees
        float height;  // of the feet above the ground, straight up
        bool grounded;
    };
    const Case cases[] = {{0, 0.05f, true}, {0, 0.19f, true},  {0, 0.21f, false}, {30, 0.1f, true},
                          {45, 0.1f, true}, {45, 0.19f, true}, {46, 0.1f, false}, {60, 0.05f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slope << " degrees, " << c.height << " above");
        const glm::quat tilt = engine::math::EulerToQuat({-c.slope, 0.0f, 0.0f});
        const glm::vec3 surface = tilt * glm::vec3(0.0f, 0.5f, 0.0f);  // on the slab's top, over its centre
        PlayerRunSetup s;
        s.flatGround = false;
        s.spawn = surface + glm::vec3(0.0f, c.height, 0.0f);
        s.extra = [tilt](engine::Scene& scene) {
            engine::GameObject& slab = scene.CreateObject("Slope");
            slab.transform().SetRotation(tilt);
            slab.AddComponent<engine::BoxCollider>(glm::vec3(20.0f, 1.0f, 20.0f));
        };
        PlayerRun f(s);
        f.Load();
        f.body->SetKinematic(true);  // held where it is
        f.Frames(1);
        EXPECT_EQ(f.move->IsGrounded(), c.grounded);
        EXPECT_EQ(f.parts.animator->GetBool("Jump"), !c.grounded);
    }
}

TEST(PlayerMove, JumpsOnlyFromTheGroundAndOnlyWhileAlive) {
    {
        PlayerRun f;
        f.Load();
        f.Frames(30, 0.02f);
        ASSERT_TRUE(f.move->IsGrounded());
        f.hud->PressButtonJump();
        EXPECT_FLOAT_EQ(f.Velocity().y, 5.0f);  // the jump force over a mass of 1
        // A second press before the next ground check jumps again, replacing the vertical speed.
        f.hud->PressButtonJump();
        EXPECT_FLOAT_EQ(f.Velocity().y, 5.0f);
        f.Frames(10, 0.02f);
        EXPECT_GT(f.player->transform().Position().y, 0.5f);
        EXPECT_FALSE(f.move->IsGrounded());
        EXPECT_TRUE(f.parts.animator->GetBool("Jump"));
    }
    {
        PlayerRun f(InTheAir());
        f.Load();
        f.Frames(5, 0.02f);
        const glm::vec3 before = f.Velocity();
        f.hud->PressButtonJump();
        EXPECT_EQ(f.Velocity(), before);
    }
    {
        PlayerRun f;
        f.Load();
        f.Frames(30, 0.02f);
        f.health->TakeDamage(1000);
        const glm::vec3 before = f.Velocity();
        f.hud->PressButtonJump();
        EXPECT_EQ(f.Velocity(), before);
    }
}

TEST(PlayerMove, ThePitchStaysWithinMinus60And90) {
    PlayerRun f;
    f.Load();
    f.Frames(1);
    for (float drag : {-3000.0f, 3000.0f}) {  // down, then up: the pitch rises, then falls
        float lowest = 1000.0f;
        float highest = -1000.0f;
        for (int i = 0; i < 90; ++i) {
            f.move->RotateView(0.0f, drag);
            f.Frames(1);
            lowest = std::min(lowest, f.move->CamRotationY());
            highest = std::max(highest, f.move->CamRotationY());
        }
        EXPECT_GE(lowest, -60.0f);
        EXPECT_LE(highest, 90.0f);
        EXPECT_NEAR(f.move->CamRotationY(), drag < 0.0f ? 90.0f : -60.0f, 0.01f);
        const glm::quat expected = engine::math::EulerToQuat({f.move->CamRotationY(), 0.0f, 0.0f});
        EXPECT_LT(engine::math::AngleBetween(f.parts.pitchPivot->LocalRotation(), expected), 1e-3f);
    }
}

TEST(PlayerMove, AYawDragAcross0Or360DegreesTakesTheShortWay) {
    for (float drag : {60.0f, -60.0f}) {
        SCOPED_TRACE(drag);
        PlayerRun f;
        f.Load();
        f.Frames(1);
        f.parts.yawPivot->SetRotation(engine::math::EulerToQuat({0.0f, drag > 0.0f ? 350.0f : 10.0f, 0.0f}));
        float previous = Yaw(f);
        float turned = 0.0f;
        for (int i = 0; i < 10; ++i) {
            f.move->RotateView(drag, 0.0f);  // 10 degrees per frame at the default sensitivity
            const float step = engine::math::DeltaAngle(previous, Yaw(f));
            EXPECT_GT(step * drag, 0.0f);
            EXPECT_LE(std::fabs(step), 10.01f);
            turned += step;
            previous = Yaw(f);
            f.Frames(1);
        }
        EXPECT_GT(std::fabs(turned), 10.0f);  // crossed 0 / 360 on the way
        EXPECT_TRUE(drag > 0.0f ? Yaw(f) < 90.0f : Yaw(f) > 270.0f) << Yaw(f);
        EXPECT_NEAR(engine::math::DeltaAngle(drag > 0.0f ? 350.0f : 10.0f, Yaw(f)), turned, 1e-3f);
    }
}

TEST(PlayerMove, TouchLookDoesNothingWhileLockedPausedOrWithValuesThatAreNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float h, v;
        bool lock, pause;
    };
    const Case cases[] = {{"locked", 50, 50, true, false},
                          {"paused", 50, 50, false, true},
                          {"nan", nan, 50, false, false},
                          {"inf", 50, inf, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRun f;
        f.Load();
        f.player->LockViewRotation = c.lock;
        if (c.pause) f.gameManager->SetPauseGame(true);
        f.Frames(1);
        const glm::quat yaw = f.parts.yawPivot->Rotation();
        const glm::quat pitch = f.parts.pitchPivot->LocalRotation();
        f.move->RotateView(c.h, c.v);
        EXPECT_EQ(f.parts.yawPivot->Rotation(), yaw);
        EXPECT_EQ(f.parts.pitchPivot->LocalRotation(), pitch);
        EXPECT_EQ(f.move->CamRotationY(), 0.0f);
    }
}

TEST(PlayerMove, APauseStopsMovementButNotTheTrackingOfTheLookFinger) {
    PlayerRun f;
    f.Load();
    engine::Input& input = f.runtime.GetInput();
    f.Hold(engine::Key::D);
    f.Frames(20);
    f.gameManager->SetPauseGame(true);
    f.Frames(1);
    const glm::vec3 stopped = f.player->transform().Position();

    // A finger lands on the right half and drags while paused: it is tracked, the view holds.
    input.BeginTouch(1, {1000.0f, 400.0f});
    f.Frames(1);
    input.MoveTouch(1, {1100.0f, 400.0f});
    f.Frames(10);
    EXPECT_TRUE(f.hud->CanRotate());
    EXPECT_EQ(f.player->transform().Position(), stopped);
    EXPECT_EQ(f.parts.animator->GetFloat("Speed"), 1.0f);  // the animator is still written
    EXPECT_EQ(Yaw(f), 0.0f);

    f.gameManager->SetPauseGame(false);
    f.Frames(1);
    input.MoveTouch(1, {1160.0f, 400.0f});  // the same finger turns the view once resumed
    f.Frames(1);
    EXPECT_GT(engine::math::DeltaAngle(0.0f, Yaw(f)), 1.0f);
    f.Frames(5);
    EXPECT_GT(f.player->transform().Position().x, stopped.x);
}

TEST(PlayerMove, TheDeadStandStillKeepTheirFacingAndStillLookAround) {
    PlayerRun f;
    f.Load();
    f.Hold(engine::Key::D);
    f.Frames(20);
    f.health->TakeDamage(1000);
    f.Release(engine::Key::D);
    f.Hold(engine::Key::A);
    const glm::quat facing = f.parts.bodyContainer->Rotation();
    f.Frames(2);
    const glm::vec3 where = f.player->transform().Position();
    f.Frames(30);
    // Zeroed every physics step; only the ground contact's rounding is left.
    EXPECT_LT(f.FlatSpeed(), 1e-4f);
    EXPECT_LT(glm::length(f.player->transform().Position() - where), 1e-3f);
    EXPECT_EQ(f.parts.animator->GetFloat("Speed"), 0.0f);
    EXPECT_EQ(f.parts.bodyContainer->Rotation(), facing);
    f.move->RotateView(60.0f, 0.0f);
    EXPECT_GT(engine::math::DeltaAngle(0.0f, Yaw(f)), 1.0f);
}

// The view turns by the stored sensitivity (within the settings slider's range, 1 to 30): a
// drag from rest turns the view in proportion to it.
TEST(PlayerMove, TheViewTurnsByTheStoredSensitivity) {
    const auto firstTurn = [](const int* stored) {
        PlayerRun f;
        if (stored) f.runtime.GetPrefs().SetInt("Sens", *stored);
        f.Load();
        f.Frames(1);
        f.move->RotateView(6.0f, 0.0f);
        return engine::math::DeltaAngle(0.0f, Yaw(f));
    };
    const int five = 5;
    const float atFive = firstTurn(&five);
    ASSERT_GT(atFive, 0.0f);
    struct Row {
        int stored;
        bool present;
        float ratio;  // to the turn at 5
    };
    const Row rows[] = {{0, false, 2.0f}, {10, true, 2.0f}, {20, true, 4.0f}, {5000, true, 6.0f}, {-4, true, 0.2f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        EXPECT_NEAR(firstTurn(row.present ? &row.stored : nullptr) / atFive, row.ratio, 1e-3f);
    }
}
