// SimpleMover: the speed ramp, the ground ray, gravity, the obstacle probes and their branches,
// turning (at once, or left to a list of turns), and standing still while paused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Enemies/SimpleMover.h"
#include "GameFixture.h"
#include "content/RunLevel.h"
#include "engine/core/Turns.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"

namespace {

// Steps a mover once per frame, as its enemy does.
// Given turns, the turn waits for their Apply, which the driver calls after the step unless
// held.
struct Driver : engine::Component {
    engine::Ref<SimpleMover> mover;
    bool active = true;
    engine::Turns* turns = nullptr;
    bool holdTurns = false;
    void OnFrame() override {
        if (SimpleMover* m = mover.Get()) m->Tick(active, turns);
        if (turns && !holdTurns) turns->Apply();
    }
};

constexpr float kSpeed = 4.0f;
constexpr float kDt = 0.02f;

struct MoverRig {
    explicit MoverRig(bool ground = true) : runtime(gametest::Headless()), engine(runtime.GetEngine()) {
        engine.RegisterScene("S", [](engine::Scene&) {});
        engine.LoadSceneNow("S");
        engine::Scene& s = engine.ActiveScene();
        if (ground) Box({0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f}, content::kGroundLayer);
        target = &s.CreateObject("Target").transform();
        target->SetPosition({0.0f, 0.0f, 20.0f});
        engine::GameObject& o = s.CreateObject("Mover");
        mover = &o.AddComponent<SimpleMover>();
        mover->_ObstacleMask = content::kSolidLayers;
        mover->_GroundCheckDistance = 1.2f;
        driver = &o.AddComponent<Driver>();
        driver->mover = mover;
        mover->Init(*target, kSpeed);
    }
    void Box(const glm::vec3& centre, const glm::vec3& size, int layer) {
        engine::GameObject& b = engine.ActiveScene().CreateObject("Box");
        b.SetLayer(layer);
        b.transform().SetPosition(centre);
        b.AddComponent<engine::BoxCollider>(size);
    }
    glm::vec3 Position() const { return mover->transform().Position(); }
    // The displacement of one frame.
    glm::vec3 Step() {
        const glm::vec3 before = Position();
        runtime.StepFrames(1, kDt);
        return Position() - before;
    }
    engine::Runtime runtime;
    engine::Engine& engine;
    engine::Transform* target = nullptr;
    SimpleMover* mover = nullptr;
    Driver* driver = nullptr;
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

}  // namespace

TEST(SimpleMover, AResetStopsItDeadAndTheSpeedRampsBackToFullOverOneSecond) {
    MoverRig rig;
    rig.driver->active = false;
    rig.runtime.StepFrames(60, kDt);
    EXPECT_EQ(rig.mover->CurrentSpeed(), kSpeed);
    rig.mover->ResetSpeed();
    EXPECT_EQ(rig.mover->CurrentSpeed(), 0.0f);
    rig.driver->active = true;
    ExpectNear(rig.Step(), glm::vec3(0.0f), "right after the reset");
    rig.runtime.StepFrames(24, kDt);
    rig.mover->ResetSpeed();  // a second hit during the ramp starts it again from 0
    EXPECT_EQ(rig.mover->CurrentSpeed(), 0.0f);
    rig.runtime.StepFrames(51, kDt);
    EXPECT_EQ(rig.mover->CurrentSpeed(), kSpeed);
    // Paused: nothing moves and the ramp holds.
    rig.mover->ResetSpeed();
    rig.runtime.StepFrames(10, kDt);
    const float held = rig.mover->CurrentSpeed();
    rig.engine.GetTime().SetTimeScale(0.0f);
    rig.runtime.StepFrames(2, kDt);
    ExpectNear(rig.Step(), glm::vec3(0.0f), "paused");
    EXPECT_EQ(rig.mover->CurrentSpeed(), held);
}

TEST(SimpleMover, ABlockedMoverSteersAlongTheClearSideAndRisesOnlyWhenAllThreeAreBlocked) {
    // The way ahead is +z; the probes start 1 above the feet and are 2 long. A post 1.5 ahead
    // blocks the straight probe only; posts on either side block the side probes.
    const glm::vec3 ahead{0.0f, 1.0f, 1.5f}, left{-0.75f, 1.0f, 1.3f}, right{0.75f, 1.0f, 1.3f};
    const float step = kSpeed * kDt;
    const float s30 = std::sin(30.0f * engine::math::kDeg2Rad), c30 = std::cos(30.0f * engine::math::kDeg2Rad);
    const struct {
        const char* name;
        std::vector<glm::vec3> posts;
        glm::vec3 move;
    } rows[] = {
        {"clear", {}, {0.0f, 0.0f, step}},
        {"blocked ahead", {ahead}, {-s30 * step, 0.0f, c30 * step}},
        {"blocked ahead and left", {ahead, left}, {s30 * step, 0.0f, c30 * step}},
        {"blocked ahead and right", {ahead, right}, {-s30 * step, 0.0f, c30 * step}},
        {"blocked everywhere", {ahead, left, right}, {0.0f, step, 0.0f}},
    };
    for (const auto& r : rows) {
        MoverRig rig;
        rig.runtime.StepFrames(51, kDt);  // the first ramp runs out
        rig.mover->transform().SetPosition(glm::vec3(0.0f));
        for (const glm::vec3& p : r.posts) rig.Box(p, {0.5f, 1.0f, 0.3f}, content::kObstacleLayer);
        ExpectNear(rig.Step(), r.move, r.name);
    }
}

TEST(SimpleMover, TheGroundRayFindsTheFeetAndOnlyEverLifts) {
    MoverRig rig;
    rig.driver->active = true;
    rig.mover->_AvoidanceDistance = 0.0f;
    rig.target->SetPosition(glm::vec3(0.0f, 0.0f, 0.2f));  // within the stop distance: no chase
    rig.runtime.StepFrames(1, kDt);
    EXPECT_TRUE(rig.mover->IsGrounded());
    EXPECT_EQ(rig.Position().y, 0.0f);
    // Sunk a little below the ground: lifted onto it.
    rig.mover->transform().SetPosition({0.0f, -0.25f, 0.0f});
    rig.runtime.StepFrames(1, kDt);
    EXPECT_EQ(rig.Position().y, 0.0f);
    // Above the ground and the ray's reach (0.3 below the feet): not grounded, nothing lowers it.
    rig.mover->transform().SetPosition({0.0f, 0.5f, 0.0f});
    rig.runtime.StepFrames(1, kDt);
    EXPECT_FALSE(rig.mover->IsGrounded());
    EXPECT_EQ(rig.Position().y, 0.5f);
}

TEST(SimpleMover, GravityGrowsOnlyOnTheClearWayAndAnInactiveMoverKeepsFallingByItsVelocity) {
    MoverRig rig(false);
    rig.driver->active = false;
    rig.runtime.StepFrames(51, kDt);
    EXPECT_EQ(rig.mover->Velocity().y, 0.0f);  // inactive so far: no gravity
    rig.runtime.StepFrames(1, kDt);
    rig.driver->active = true;
    rig.runtime.StepFrames(3, kDt);
    const float vy = rig.mover->Velocity().y;
    EXPECT_FLOAT_EQ(vy, -3.0f * 19.81f * kDt);
    rig.driver->active = false;
    const glm::vec3 move = rig.Step();
    EXPECT_EQ(rig.mover->Velocity().y, vy);
    EXPECT_FLOAT_EQ(move.y, vy * kDt);
    EXPECT_EQ(move.x, 0.0f);
    EXPECT_EQ(move.z, 0.0f);
}

TEST(SimpleMover, WithinHalfAUnitItStopsButStillTurnsTowardsTheTarget) {
    MoverRig rig;
    rig.runtime.StepFrames(51, kDt);
    rig.mover->transform().SetPosition(glm::vec3(0.0f));
    rig.target->SetPosition({0.4f, 0.0f, 0.0f});
    const glm::quat before = rig.mover->transform().Rotation();
    ExpectNear(rig.Step(), glm::vec3(0.0f), "stopped");
    EXPECT_GT(engine::math::AngleBetween(before, rig.mover->transform().Rotation()), 1.0f);
    // Straight above: no direction, no turn.
    rig.mover->transform().SetPosition(glm::vec3(0.0f));
    rig.target->SetPosition({0.0f, 5.0f, 0.0f});
    const glm::quat facing = rig.mover->transform().Rotation();
    const glm::vec3 move = rig.Step();
    EXPECT_EQ(move.x, 0.0f);
    EXPECT_EQ(move.z, 0.0f);
    EXPECT_EQ(rig.mover->transform().Rotation(), facing);
}

TEST(SimpleMover, ATurnLeftToTurnsWaitsForTheirApplyAndLandsOnTheSameBits) {
    MoverRig atOnce;
    MoverRig later;
    engine::Turns turns;
    later.driver->turns = &turns;
    for (MoverRig* rig : {&atOnce, &later}) rig->target->SetPosition({7.0f, 0.0f, -3.0f});
    for (int frame = 0; frame < 40; ++frame) {
        atOnce.runtime.StepFrames(1, kDt);
        later.runtime.StepFrames(1, kDt);
        const glm::quat a = atOnce.mover->transform().Rotation();
        const glm::quat b = later.mover->transform().Rotation();
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "frame " << frame;
        ASSERT_EQ(atOnce.Position(), later.Position()) << "frame " << frame;
    }
    // Held, the step moves it but leaves its facing until the turns are applied.
    later.driver->holdTurns = true;
    later.target->SetPosition({-6.0f, 0.0f, 4.0f});
    const glm::quat before = later.mover->transform().Rotation();
    const glm::vec3 moved = later.Step();
    EXPECT_GT(engine::math::Magnitude(moved), 0.0f);
    EXPECT_EQ(later.mover->transform().Rotation(), before);
    turns.Apply();
    EXPECT_GT(engine::math::AngleBetween(before, later.mover->transform().Rotation()), 1.0f);
}
