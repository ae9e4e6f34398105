/*
 * Drives the tween system through a headless engine and checks, frame by frame, the values it
 * writes, the callbacks it runs and the handles it keeps alive. A test starts tweens through
 * Tweens() or MoveX, steps the runtime with Frames, and then reads the object or the captured
 * variable back. Time moves only inside Frames, so everything between two calls to it happens at
 * one instant of tween time. Because 0.25 s steps add up without rounding, many checks ask for
 * exact equality, and looser ones appear where a step or a curve does not come out exactly.
 * Engine, scene and tween list belong to the fixture, so tests share nothing with each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenSystem.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::RotateMode;

// A component whose field value tweens drive.
struct Holder : engine::Component {
    float value = 0.0f;
    int writes = 0;
};

// Joins the googletest fixture to the engine one, so each TEST_F gets an engine, a runtime and an
// empty tween list of its own. Counts such as ActiveCount() can therefore be compared with
// absolute numbers.
class TweenTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    // Registers an empty scene as a destination, so that the tests which leave the current scene
    // can load it by name.
    TweenTest() {
        eng.RegisterScene("Other", [](engine::Scene&) {});
    }

    // Hides the base's Make, which also takes a parent. A test that needs a child object creates
    // it through the active scene instead.
    engine::GameObject& Make(const char* name = "obj") { return EngineFixture::Make(name); }
    engine::TweenSystem& Tweens() { return runtime.GetTweens(); }
    bool Warned(const char* text) const { return eng.GetLog().HasLine(engine::LogLevel::Warning, text); }
    // Frames of 0.25 s (exact in binary): n frames are exactly n / 4 seconds.
    void Frames(int n, float dt = 0.25f) { runtime.StepFrames(n, dt); }
    // An x-position tween from 0 to 10.
    engine::TweenHandle MoveX(engine::GameObject& o, float duration) {
        // The target is the whole vector, so y and z are driven to 0 along with x. Linear is set
        // explicitly because the default ease is a curve; with it, x after n default frames from 0
        // is 10 * n * 0.25 / duration, for instance 2.5 after one frame of a 1 s move.
        return Tweens()
            .LocalPosition(o.transform(), glm::vec3(10.0f, 0.0f, 0.0f), duration)
            .SetEase(Ease::Linear);
    }
    static float X(const engine::GameObject& o) { return o.transform().LocalPosition().x; }

    // Refers to the member of the base, which is constructed first. The constructor's body can
    // already use it, since members are initialised before that body runs wherever they are
    // declared.
    engine::Engine& eng = engine;
};

// ---------------------------------------------------------------------------------------
// Eases

TEST(TweenEase, KnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Points that can be worked by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InOutQuad at 0.25
    // is 2 * 0.0625 = 0.125, InOutCubic at 0.25 is 4 * 0.015625 = 0.0625, and OutSine at one third
    // is the sine of 30 degrees. The in-out curves pass through 0.5 at their middle by symmetry.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 1.0f / 3.0f, 0.5f}, {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(engine::EaseAt(c.ease, c.t), c.expected, 1e-6f) << int(c.ease);
}

TEST(TweenEase, EndsAreExactAndBackCurvesLeaveTheRange) {
    // Walks the enumeration by number, so it relies on the eases being numbered without gaps from
    // 0 and on InOutBack being the last. An ease added after InOutBack would not be covered until
    // this bound moves.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(engine::EaseAt(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(engine::EaseAt(ease, 1.0f), 1.0f) << e;
        // Progress outside 0 to 1 is held at the nearer end, and NaN reads as the start, so a bad
        // time cannot spread into the values a tween writes. The comparisons are exact because
        // final values elsewhere depend on an ease of exactly 1.
        EXPECT_EQ(engine::EaseAt(ease, -2.0f), 0.0f) << e;
        EXPECT_EQ(engine::EaseAt(ease, 3.0f), 1.0f) << e;
        EXPECT_EQ(engine::EaseAt(ease, NAN), 0.0f) << e;
    }
    // Inside the range the back curves leave 0 to 1 on purpose: OutBack passes the end and returns
    // to it, InBack first dips below the start. Clamping the eased result, rather than the time,
    // would flatten both.
    EXPECT_GT(engine::EaseAt(Ease::OutBack, 0.6f), 1.05f);
    EXPECT_LT(engine::EaseAt(Ease::InBack, 0.3f), 0.0f);
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

// No SetEase here, so the result gives the ease away: half-way through, OutQuad is at 0.75 and x
// at 7.5, where a linear tween would be at 5.
TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    auto& o = Make();
    Tweens().LocalPosition(o.transform(), glm::vec3(10.0f, 0.0f, 0.0f), 1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(X(o), 7.5f);
}

// ---------------------------------------------------------------------------------------
// Clocks

TEST_F(TweenTest, ZeroTimeScaleFreezesScaledTweensButNotRealTimeOnes) {
    // Both tweens are at 2.5 after the first frame. The two frames at scale 0 add 0.5 s to the
    // real-time one only, which reaches 7.5. The last frame brings them to 5 and 10, which also
    // shows that the scaled tween goes on from where it stood and does not catch up.
    auto& scaled = Make("scaled");
    auto& real = Make("real");
    MoveX(scaled, 1.0f);
    MoveX(real, 1.0f).SetRealTime();
    Frames(1);
    eng.GetTime().SetTimeScale(0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(X(scaled), 2.5f);
    EXPECT_FLOAT_EQ(X(real), 7.5f);
    eng.GetTime().SetTimeScale(1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(X(scaled), 5.0f);
    EXPECT_FLOAT_EQ(X(real), 10.0f);
}

// One frame of 0.25 s at scale 2 counts as 0.5 s of the 1 s move, hence 5.
TEST_F(TweenTest, TimeScaleSpeedsUpScaledTweens) {
    auto& o = Make();
    MoveX(o, 1.0f);
    eng.GetTime().SetTimeScale(2.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(X(o), 5.0f);
}

// Paused and ended are different states: a paused tween is still active but not playing. The four
// paused frames are a full second, enough to finish the move if they counted.
TEST_F(TweenTest, PausedTweenStandsStillUntilPlayed) {
    auto& o = Make();
    auto h = MoveX(o, 1.0f);
    Frames(1);
    h.Pause();
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    Frames(4);
    EXPECT_FLOAT_EQ(X(o), 2.5f);
    h.Play();
    Frames(1);
    EXPECT_FLOAT_EQ(X(o), 5.0f);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenTheDelayEnds) {
    auto& o = Make();
    auto h = MoveX(o, 1.0f).SetDelay(0.5f);
    // Moves the object after the tween is made but before its delay is over. Had the start been
    // read at creation, the tween would run from 0 and stand at 5 at the last check instead of 8.
    o.transform().SetLocalPosition(glm::vec3(6.0f, 0.0f, 0.0f));
    // Exactly the length of the delay, so the tween has not yet moved anything, though it already
    // counts as playing.
    Frames(2);
    EXPECT_FLOAT_EQ(X(o), 6.0f);
    EXPECT_TRUE(h.IsPlaying());
    Frames(2);  // half-way from 6 to 10
    EXPECT_FLOAT_EQ(X(o), 8.0f);
}

// ---------------------------------------------------------------------------------------
// Loops

TEST_F(TweenTest, LoopsCarryOverflowAndEndOnTheRightLeg) {
    struct Case {
        LoopType type;
        int loops;
        float atThreeFrames;  // 0.6 s in: 0.1 s into the second loop of 0.5 s
        float final;
    };
    // At 0.6 s the second loop is 0.1 / 0.5 = 0.2 of the way through: a restart is at 2, a yoyo on
    // its way back is at 8. A yoyo with an odd number of loops ends on a forward leg at 10, one
    // with an even number ends on a backward leg at 0.
    const Case cases[] = {
        {LoopType::Restart, 3, 2.0f, 10.0f},
        {LoopType::Yoyo, 3, 8.0f, 10.0f},
        {LoopType::Yoyo, 2, 8.0f, 0.0f},
    };
    for (const Case& c : cases) {
        auto& o = Make();
        int completed = 0;
        auto h = MoveX(o, 0.5f).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
        // The third step crosses the loop's end at 0.5 s with 0.1 s to spare. That rest must go
        // into the next loop; dropped, x would stand at an end of the range. The check has a
        // tolerance because 0.2 is not exact in binary.
        Frames(3, 0.2f);
        EXPECT_NEAR(X(o), c.atThreeFrames, 1e-4f) << c.loops;
        // Runs to 2.6 s, well past the longest case of 1.5 s. The final value must be exact in
        // spite of the rounded steps, and completion must have run once for the whole tween, not
        // once per loop.
        Frames(10, 0.2f);
        EXPECT_EQ(X(o), c.final) << c.loops;
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    auto& restart = Make();
    auto& yoyo = Make();
    int completed = 0;
    auto a = MoveX(restart, 1.0f).SetLoops(-1, LoopType::Restart).OnComplete([&] { ++completed; });
    auto b = MoveX(yoyo, 1.0f).SetLoops(-1, LoopType::Yoyo);
    // After 101 whole loops the next one has index 101 counting from 0. That is odd, so the yoyo
    // runs backwards: 10 - 2.5 = 7.5, while the restarting tween is at 2.5.
    Frames(4 * 101 + 1);  // 101.25 s: the 102nd loop, a backward one for the yoyo
    EXPECT_FLOAT_EQ(X(restart), 2.5f);
    EXPECT_FLOAT_EQ(X(yoyo), 7.5f);
    EXPECT_TRUE(a.IsActive());
    a.Kill();
    b.Kill();
    // A killed tween stops counting at once, with no frame needed in between, and killing does not
    // run its completion.
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
    EXPECT_EQ(completed, 0);
}

// ---------------------------------------------------------------------------------------
// Order, completion and callbacks

TEST_F(TweenTest, LastStartedAbsoluteTweenWins) {
    // Both tweens keep running and write the same position in every update, in the order they were
    // made. At 0.5 s the first writes 5 and the second then writes -5, and the later write stands.
    auto& o = Make();
    MoveX(o, 1.0f);
    Tweens().LocalPosition(o.transform(), glm::vec3(-10.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(X(o), -5.0f);
}

TEST_F(TweenTest, CompletionRunsOnceAfterTheFinalValueIsWritten) {
    auto& o = Make();
    int completed = 0;
    float seen = 0.0f;
    // Reads the position from inside the callback. Seeing exactly 10 there shows that the last
    // value is written before completion runs, so a callback can build on the finished state.
    MoveX(o, 1.0f).OnComplete([&] {
        ++completed;
        seen = X(o);
    });
    // At 0.75 s the tween is not over. The ten frames after that go far beyond its end, to show
    // that completion does not run again.
    Frames(3);
    EXPECT_EQ(completed, 0);
    Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(seen, 10.0f);
}

TEST_F(TweenTest, CallbackMayKillAllAndStartTweens) {
    auto& o = Make("o");
    auto& other = Make("other");
    auto& fresh = Make("fresh");
    engine::TweenHandle started;
    // The handle is stored before the callback is attached, because the callback captures it by
    // reference and calls Kill on the tween that is just completing. Being made first also puts
    // this tween ahead of the longer one in the update.
    auto self = MoveX(o, 0.25f);
    self.OnComplete([&] {
        self.Kill();                       // itself: already ended, does nothing
        // Kills while the system is in the middle of its own update. The count is 1 because the
        // tween that is completing has already ended and no longer counts.
        EXPECT_EQ(Tweens().KillAll(), 1);  // only `longer`
        started = MoveX(fresh, 1.0f);
    });
    auto longer = MoveX(other, 2.0f);
    Frames(1);
    EXPECT_FALSE(longer.IsActive());
    EXPECT_FLOAT_EQ(X(other), 0.0f);  // killed before it advanced in this update
    EXPECT_TRUE(started.IsActive());
    EXPECT_FLOAT_EQ(X(fresh), 0.0f);  // first advances in the next update
    Frames(1);
    EXPECT_FLOAT_EQ(X(fresh), 2.5f);
}

TEST_F(TweenTest, ZeroDurationEndsOnFirstUpdateAndBadDurationCountsAsZero) {
    // Neither tween is finished at creation: a duration of 0 still waits for the first update,
    // which writes the end value and runs completion. A NaN duration is reported in the log and
    // then treated in the same way.
    auto& o = Make();
    int completed = 0;
    MoveX(o, 0.0f).OnComplete([&] { ++completed; });
    auto bad = Tweens().LocalScale(o.transform(), glm::vec3(2.0f), NAN);
    EXPECT_TRUE(bad.IsActive());
    Frames(1);
    EXPECT_EQ(X(o), 10.0f);
    EXPECT_EQ(o.transform().LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(Warned("Tween duration nan is not valid; using 0"));
}

TEST_F(TweenTest, EndedAndEmptyHandlesDoNothing) {
    auto& o = Make();
    auto h = MoveX(o, 0.25f);
    Frames(1);
    ASSERT_FALSE(h.IsActive());
    // Puts the object somewhere the tween would never leave it, so that any write through the
    // ended handle would show up as something other than 3.
    o.transform().SetLocalPosition(glm::vec3(3.0f, 0.0f, 0.0f));
    // Setters on an ended handle still return a handle, so whole chains can be called on it. The
    // callback would fail the test if Complete() below reached a tween.
    h.SetEase(Ease::InQuad).SetLoops(3).SetDelay(1.0f).OnComplete([] { FAIL(); });
    h.Complete();
    h.Rewind();
    h.Play();
    Frames(4);
    EXPECT_EQ(X(o), 3.0f);
    // A handle made without a tween accepts the same calls and reads as neither active nor
    // playing, so an owner can hold one before it has started anything.
    engine::TweenHandle none;
    none.SetEase(Ease::Linear).Kill();
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsPlaying());
}

// ---------------------------------------------------------------------------------------
// Rotations

TEST_F(TweenTest, RelativeRealTimeRotationEndsExactlyAtTheTarget) {
    // With scaled time standing still, only SetRealTime can carry these rotations to their end.
    eng.GetTime().SetTimeScale(0.0f);
    // (0, 270, 0) turns the short way (-90) and must still end on the target's own quaternion.
    for (const glm::vec3 turn : {glm::vec3(-90.0f, 0.0f, 0.0f), glm::vec3(0.0f, 270.0f, 0.0f)}) {
        auto& o = Make();
        int completed = 0;
        Tweens()
            .LocalRotate(o.transform(), turn, 3.0f, RotateMode::Shortest)
            .SetRelative()
            .SetRealTime()
            .OnComplete([&] { ++completed; });
        // Eleven of the twelve frames that make up 3 s. OutQuad gives 1 - (1/12) * (1/12) = 0.993,
        // and 0.993 of 90 degrees is about 89.4. The second turn gives the same angle because it
        // goes 90 degrees the short way, not 270 the long way.
        Frames(11);
        EXPECT_EQ(completed, 0);
        EXPECT_NEAR(engine::math::AngleBetween(o.transform().LocalRotation(), glm::quat(1, 0, 0, 0)), 89.4f,
                    0.1f);
        Frames(1);
        EXPECT_EQ(completed, 1);
        // The components are compared one by one because q and -q are the same rotation. A turn of
        // 270 degrees about Y has w = cos(135 degrees), about -0.71, while the short way there
        // arrives with the opposite sign; the last write has to be the target itself, not the
        // interpolated result.
        const glm::quat expected = glm::normalize(engine::math::EulerToQuat(turn));
        const glm::quat actual = o.transform().LocalRotation();
        EXPECT_EQ(actual.x, expected.x);
        EXPECT_EQ(actual.y, expected.y);
        EXPECT_EQ(actual.z, expected.z);
        EXPECT_EQ(actual.w, expected.w);
    }
}

TEST_F(TweenTest, RelativeRotationAddsToTheStartAngles) {
    auto& o = Make();
    // The given angles are added to those the object has at the start: 30 + 45 = 75 degrees. Taken
    // as an absolute target, 45 would be the result.
    o.transform().SetLocalEulerAngles(glm::vec3(0.0f, 30.0f, 0.0f));
    Tweens().LocalRotate(o.transform(), glm::vec3(0.0f, 45.0f, 0.0f), 0.5f).SetRelative();
    Frames(2);
    EXPECT_NEAR(o.transform().LocalEulerAngles().y, 75.0f, 1e-3f);
}

TEST_F(TweenTest, EulerModeTurnsFullyWhereShortestStaysPut) {
    auto& euler = Make("euler");
    auto& shortest = Make("shortest");
    // As an orientation a full turn equals no turn, so the shortest way has nowhere to go. Euler
    // mode interpolates the angles themselves and passes through 90 degrees (facing +X), 180
    // (facing -Z) and 360 (facing +Z again).
    const glm::vec3 fullTurn(0.0f, 360.0f, 0.0f);
    Tweens().LocalRotate(euler.transform(), fullTurn, 1.0f, RotateMode::Euler).SetEase(Ease::Linear);
    Tweens().Rotate(shortest.transform(), fullTurn, 1.0f, RotateMode::Shortest).SetEase(Ease::Linear);
    auto near = [](const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-4f; };
    Frames(1);
    EXPECT_TRUE(near(euler.transform().Forward(), glm::vec3(1, 0, 0)));
    EXPECT_TRUE(near(shortest.transform().Forward(), glm::vec3(0, 0, 1)));
    Frames(1);
    EXPECT_TRUE(near(euler.transform().Forward(), glm::vec3(0, 0, -1)));
    EXPECT_TRUE(near(shortest.transform().Forward(), glm::vec3(0, 0, 1)));
    Frames(2);
    EXPECT_TRUE(near(euler.transform().Forward(), glm::vec3(0, 0, 1)));
}

TEST_F(TweenTest, WorldRotationUnderAParent) {
    auto& parent = Make("parent");
    // Rotate takes a world rotation, so the parent's turn has to be taken out before it is stored:
    // a world angle of 180 degrees under a parent at 90 leaves a local angle of 90.
    auto& child = eng.ActiveScene().CreateObject("child", &parent.transform());
    parent.transform().SetLocalEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
    Tweens().Rotate(child.transform(), glm::vec3(0.0f, 180.0f, 0.0f), 0.25f);
    Frames(1);
    EXPECT_LT(glm::length(child.transform().Forward() - glm::vec3(0, 0, -1)), 1e-4f);
    EXPECT_NEAR(child.transform().LocalEulerAngles().y, 90.0f, 1e-3f);
}

// ---------------------------------------------------------------------------------------
// Punch

TEST_F(TweenTest, PunchSwingsAndReturnsToWhatOtherTweensLeft) {
    struct Case {
        bool withScaleTween;
        glm::vec3 expected;
    };
    // A punch adds a swing on top of whatever the scale is and keeps no end value of its own.
    // Alone it comes back to 1; beside a tween that grows the scale to 1.32 it must settle at 1.32
    // and not pull the scale back to where the punch began.
    for (const Case& c : {Case{false, glm::vec3(1.0f)}, Case{true, glm::vec3(1.32f)}}) {
        auto& o = Make();
        if (c.withScaleTween)
            Tweens().LocalScale(o.transform(), glm::vec3(1.32f), 0.1f).SetEase(Ease::OutBack).SetRealTime();
        Tweens().PunchScale(o.transform(), glm::vec3(0.2f), 0.3f, 6, 0.1f).SetRealTime();
        float largestOffset = 0.0f;
        for (int i = 0; i < 30; ++i) {
            Frames(1, 0.01f);
            largestOffset = std::max(largestOffset, std::fabs(o.transform().LocalScale().x - c.expected.x));
        }
        EXPECT_GT(largestOffset, 0.1f) << c.withScaleTween;
        // Thirty steps of 0.01f may fall a rounding error short of 0.3 s, so two more frames make
        // sure the punch has ended. The scale must then be exactly the expected one, with nothing
        // of the swing left over.
        Frames(2, 0.01f);
        EXPECT_EQ(o.transform().LocalScale(), c.expected) << c.withScaleTween;
        EXPECT_EQ(Tweens().ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, PunchInwardsWithFullElasticitySwingsBothWays) {
    auto& o = Make();
    // The strength is negative, so the first swing goes inwards. With an elasticity of 1 the scale
    // must also swing clearly past its base on the other side, which the two bounds below check.
    Tweens().PunchScale(o.transform(), glm::vec3(-0.1f), 0.1f, 10, 1.0f).SetEase(Ease::InOutQuad);
    float lowest = 1.0f;
    float highest = 1.0f;
    for (int i = 0; i < 100; ++i) {
        // Steps of 0.001 s sample the 0.1 s punch a hundred times, fine enough for the lowest and
        // highest values to come close to its real peaks.
        Frames(1, 0.001f);
        lowest = std::min(lowest, o.transform().LocalScale().x);
        highest = std::max(highest, o.transform().LocalScale().x);
    }
    EXPECT_LT(lowest, 0.95f);
    EXPECT_GT(highest, 1.03f);
    Frames(2, 0.001f);
    EXPECT_EQ(o.transform().LocalScale(), glm::vec3(1.0f));
}

// ---------------------------------------------------------------------------------------
// Value tweens

TEST_F(TweenTest, ValueTweensReadTheirStartAndWriteThroughTheSetter) {
    // Three kinds of value tween side by side, each reading its start through the getter. After a
    // quarter of the time: 2 + 0.25 * (6 - 2) = 3 for the float, 0.75 for a component going from 1
    // to 0, and 0.25 for one going from 0 to 1. Alpha is interpolated like the colours.
    auto& h = Make().AddComponent<Holder>();
    h.value = 2.0f;
    glm::vec3 v(1.0f);
    glm::vec4 colour(1.0f, 0.0f, 0.0f, 1.0f);
    Tweens()
        .Float([&] { return h.value; }, [&](float x) { h.value = x; }, 6.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetTarget(h);
    Tweens()
        .Vector3([&] { return v; }, [&](glm::vec3 x) { v = x; }, glm::vec3(0.0f), 1.0f)
        .SetEase(Ease::Linear);
    Tweens()
        .Color([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(0.0f, 0.0f, 1.0f, 0.0f),
               1.0f)
        .SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FLOAT_EQ(h.value, 3.0f);
    EXPECT_FLOAT_EQ(v.x, 0.75f);
    EXPECT_FLOAT_EQ(colour.r, 0.75f);
    EXPECT_FLOAT_EQ(colour.b, 0.25f);
    Frames(3);
    EXPECT_EQ(h.value, 6.0f);
    EXPECT_EQ(v, glm::vec3(0.0f));
    EXPECT_EQ(colour, glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
}

TEST_F(TweenTest, RelativeValueTweenEndsAtStartPlusValue) {
    float value = 4.0f;
    // Relative makes the given 3 a distance, not a target: 4 + 3 = 7, reached after the two frames
    // that make up 0.5 s.
    Tweens().Float([&] { return value; }, [&](float x) { value = x; }, 3.0f, 0.5f).SetRelative();
    Frames(2);
    EXPECT_EQ(value, 7.0f);
}

// ---------------------------------------------------------------------------------------
// Sequences

TEST_F(TweenTest, SequencePlaysInOrderAndChildrenReadTheirStartWhenReached) {
    auto& o = Make();
    std::vector<std::string> order;
    auto first = MoveX(o, 1.0f).OnComplete([&] { order.push_back("first"); });
    // Made while x is still 0 but reached only when x is 10. Its x stays at 10 throughout, because
    // the start is read when the sequence gets to it; read at creation, x would be at 5 half-way
    // through.
    auto second = Tweens()
                      .LocalPosition(o.transform(), glm::vec3(10.0f, 10.0f, 0.0f), 1.0f)
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { order.push_back("second"); });
    auto joined = Tweens().LocalScale(o.transform(), glm::vec3(3.0f), 0.5f).SetEase(Ease::Linear);
    // The tweens are made on their own first and handed over before a frame has passed, since one
    // that has already run is refused. The timeline becomes: first move from 0 to 1 s, interval to
    // 1.5 s, callback at 1.5 s, then the second move to 2.5 s with the joined scale beside it
    // until 2 s.
    auto sequence = Tweens().Sequence();
    sequence.Append(first)
        .AppendInterval(0.5f)
        .AppendCallback([&] { order.push_back("callback"); })
        .Append(second)
        .Join(joined);
    sequence.OnComplete([&] { order.push_back("sequence"); });

    Frames(2);  // 0.5 s
    EXPECT_FLOAT_EQ(X(o), 5.0f);
    // The joined scale already exists but has not been reached, so it must not have written
    // anything.
    EXPECT_EQ(o.transform().LocalScale(), glm::vec3(1.0f));
    Frames(4);  // 1.5 s: the interval is over, the callback has run
    EXPECT_EQ(order, (std::vector<std::string>{"first", "callback"}));
    Frames(2);  // 2.0 s: half-way through the second move, which starts where the first ended
    EXPECT_EQ(o.transform().LocalPosition(), glm::vec3(10.0f, 5.0f, 0.0f));
    EXPECT_EQ(o.transform().LocalScale(), glm::vec3(3.0f));
    EXPECT_TRUE(second.IsPlaying());
    Frames(2);
    // The last child's completion runs before that of the sequence, although both fall on the same
    // moment.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "callback", "second", "sequence"}));
    EXPECT_EQ(o.transform().LocalPosition(), glm::vec3(10.0f, 10.0f, 0.0f));
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceLoopsAndPauses) {
    auto& o = Make();
    int calls = 0;
    auto sequence = Tweens().Sequence();
    // The callback sits at the very end of a loop and belongs to the timeline, so it runs once per
    // loop: once by 1.5 s and a second time at 2 s.
    sequence.Append(MoveX(o, 1.0f)).AppendCallback([&] { ++calls; });
    sequence.SetLoops(2, LoopType::Restart);
    Frames(6);  // the second loop starts again from 0
    EXPECT_FLOAT_EQ(X(o), 5.0f);
    EXPECT_EQ(calls, 1);
    sequence.Pause();
    // Pausing the sequence holds its child too: four frames would otherwise have taken it past its
    // end.
    Frames(4);
    EXPECT_FLOAT_EQ(X(o), 5.0f);
    sequence.Play();
    Frames(2);
    EXPECT_EQ(X(o), 10.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, YoyoSequencePlaysBackwards) {
    auto& o = Make();
    auto sequence = Tweens().Sequence();
    sequence.Append(MoveX(o, 0.5f))
        .Append(Tweens().LocalScale(o.transform(), glm::vec3(2.0f), 0.5f).SetEase(Ease::Linear));
    // The whole timeline is mirrored, not each child on its own. Going back, the scale shrinks
    // first, from 1 to 1.5 s, and only then does the move return, from 1.5 to 2 s. At 1.25 s x is
    // therefore still 10.
    sequence.SetLoops(2, LoopType::Yoyo);
    Frames(5);  // 0.25 s back into the second leg: the scale is back at 1.5
    EXPECT_EQ(X(o), 10.0f);
    EXPECT_FLOAT_EQ(o.transform().LocalScale().x, 1.5f);
    Frames(3);
    EXPECT_EQ(X(o), 0.0f);
    EXPECT_EQ(o.transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, SequenceRefusesChangesOnceRunningAndNesting) {
    auto& o = Make();
    auto inner = Tweens().Sequence();
    auto sequence = Tweens().Sequence();
    // The sequence passed in is refused with a warning and adds nothing, so the outer one is still
    // only as long as its move, 0.5 s.
    sequence.Append(MoveX(o, 0.5f)).Append(inner);
    Frames(1);
    EXPECT_TRUE(
        Warned("Only a tween that has not run and is in no sequence can join a sequence, and sequences do "
               "not nest"));
    // Refused because the sequence has already advanced. The new tween is not lost but stays an
    // ordinary one in the list. Had it been taken in, the sequence would last 0.75 s and still be
    // active after the next frame.
    sequence.Append(Tweens().LocalScale(o.transform(), glm::vec3(2.0f), 0.25f));
    EXPECT_TRUE(Warned("A sequence cannot change once it has started"));
    Frames(1);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(X(o), 10.0f);
    Frames(1);
    EXPECT_EQ(o.transform().LocalScale(), glm::vec3(2.0f));  // ran on its own
}

TEST_F(TweenTest, CompletingASequenceRunsItToTheEnd) {
    auto& o = Make();
    std::vector<std::string> order;
    auto sequence = Tweens().Sequence();
    sequence.Append(MoveX(o, 1.0f))
        .AppendCallback([&] { order.push_back("callback"); })
        .Append(Tweens().LocalScale(o.transform(), glm::vec3(2.0f), 1.0f));
    sequence.OnComplete([&] { order.push_back("sequence"); });
    Frames(1);
    // Writes every child's end value and runs the callbacks still ahead in timeline order, all
    // inside this call and without a frame. The sequence's own completion comes last.
    sequence.Complete();
    EXPECT_EQ(X(o), 10.0f);
    EXPECT_EQ(o.transform().LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "sequence"}));
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

// ---------------------------------------------------------------------------------------
// Killing and rewinding

TEST_F(TweenTest, KillByTargetAndIdLeavesTheValueAndSkipsCallbacks) {
    auto& mover = Make("mover").AddComponent<Holder>();
    auto& a = Make("a");
    auto& b = Make("b");
    int completed = 0;
    auto setter = [&](float x) { mover.value = x; };
    auto speed = Tweens()
                     .Float([&] { return mover.value; }, setter, 8.0f, 1.0f)
                     .SetEase(Ease::Linear)
                     .SetTarget(mover)
                     .SetId("SpeedTween")
                     .OnComplete([&] { ++completed; });
    // Shares the target of the tween above but has another id, while the last tween made below
    // shares its id but has another target. Killing by both must hit only the one that matches
    // both.
    auto push =
        Tweens().Float([&] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetTarget(mover).SetId("PushTween");
    auto onA1 = MoveX(a, 1.0f).OnComplete([&] { ++completed; });
    auto onA2 = Tweens().LocalScale(a.transform(), glm::vec3(2.0f), 1.0f);
    auto onB = MoveX(b, 1.0f).SetId("SpeedTween");
    Frames(1);

    // A right target with an unknown id matches nothing; the result is the number of tweens
    // killed.
    EXPECT_EQ(Tweens().Kill(mover, "Other"), 0);
    EXPECT_EQ(Tweens().Kill(mover, "SpeedTween"), 1);
    EXPECT_FALSE(speed.IsActive());
    EXPECT_TRUE(push.IsActive());
    EXPECT_TRUE(onB.IsActive());  // same id, other target
    // Tweens that move or scale an object have its transform as their target without SetTarget
    // being called, so this finds both.
    EXPECT_EQ(Tweens().Kill(a.transform()), 2);
    EXPECT_FALSE(onA1.IsActive());
    EXPECT_FALSE(onA2.IsActive());
    EXPECT_EQ(Tweens().KillById("PushTween"), 1);
    // Two seconds, enough for any survivor to finish. The killed ones keep the value of their one
    // frame, 8 * 0.25 = 2 and 10 * 0.25 = 2.5, while the tween on the other object reaches 10.
    Frames(8);
    EXPECT_FLOAT_EQ(mover.value, 2.0f);
    EXPECT_FLOAT_EQ(X(a), 2.5f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(X(b), 10.0f);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    auto& mover = Make("mover").AddComponent<Holder>();
    int completed = 0;
    Tweens()
        .Float([&] { return mover.value; }, [&](float x) { mover.value = x; }, 8.0f, 1.0f)
        .SetTarget(mover)
        .SetId("SpeedTween")
        .OnComplete([&] { ++completed; });
    // No frame has passed since the tween was made, and killing with completion still writes the
    // end value and runs the callback before it returns.
    EXPECT_EQ(Tweens().Kill(mover, "SpeedTween", true), 1);
    EXPECT_EQ(mover.value, 8.0f);
    EXPECT_EQ(completed, 1);
}

// Killing by target finds the tweens that name it now, and goes through them in the order they
// were made, also for one given its target after others, and after ended ones were cleared away.
TEST_F(TweenTest, KillByTargetFollowsTheLatestTargetAndTheOrderMade) {
    auto& a = Make("a").AddComponent<Holder>();
    auto& b = Make("b").AddComponent<Holder>();
    std::vector<std::string> order;
    // Makes a tween without a target, so that a test can set the target later and in an order of
    // its choosing.
    auto value = [this](Holder& h) {
        return Tweens().Float([&h] { return h.value; }, [&h](float x) { h.value = x; }, 1.0f, 1.0f);
    };
    auto first = value(a).SetId("Speed").OnComplete([&] { order.push_back("first"); });
    auto second = value(b).SetTarget(b).SetId("Speed").OnComplete([&] { order.push_back("second"); });
    first.SetTarget(a);
    first.SetTarget(b);  // b's from now on, made before second
    auto ended = value(b).SetTarget(b).SetId("Speed");
    ended.Kill();
    Frames(1);  // the ended one is cleared away

    EXPECT_EQ(Tweens().Kill(a, "Speed"), 0);
    EXPECT_EQ(Tweens().Kill(a), 0);
    EXPECT_TRUE(first.IsActive());
    // The first tween received this target after the second did, yet completes before it: what
    // decides is the order of making, not the order in which targets were set.
    EXPECT_EQ(Tweens().Kill(b, "Speed", true), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());

    // A tween that a completion inside the kill starts on the same target survives it.
    engine::TweenHandle again;
    // The completion runs inside the kill and adds a tween that matches the same target and id.
    // The kill must count only the tween it set out with, or a callback that restarts its own
    // tween would keep it going without end.
    value(b).SetTarget(b).SetId("Speed").OnComplete([&] { again = value(b).SetTarget(b).SetId("Speed"); });
    EXPECT_EQ(Tweens().Kill(b, "Speed", true), 1);
    EXPECT_TRUE(again.IsActive());
    EXPECT_EQ(Tweens().RewindAll(b), 1);
    EXPECT_EQ(Tweens().Kill(b), 1);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

// The parts of ended tweens are reused: a new tween's id is the one it was given, whatever the
// tweens before it were named (long and short ids alike).
TEST_F(TweenTest, AnIdIsTheOneGivenWhateverEndedTweensWereNamed) {
    auto& h = Make().AddComponent<Holder>();
    // Long and short names follow each other, and one is the beginning of another, so that
    // characters or a length left behind by an earlier name would make a later lookup match
    // wrongly.
    const char* const ids[] = {"AMoverSpeedTweenWithALongName", "Short", "", "AnotherLongNameForAPushTween",
                               "AMoverSpeedTween", "AMoverSpeedTweenWithALongName"};
    const char* before = nullptr;
    for (const char* id : ids) {
        // Made and ended a few at a time, so that their parts go back for the next ones.
        for (int n = 0; n < 3; ++n)
            Tweens().Float(h, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetId(id);
        Frames(1);
        if (before && std::string(before) != id) {
            // The previous round's id must find nothing among tweens that may have taken over its
            // parts.
            EXPECT_EQ(Tweens().Kill(h, before), 0) << id;
        }
        EXPECT_EQ(Tweens().Kill(h, id), 3) << id;
        EXPECT_EQ(Tweens().Kill(h), 0) << id;
        Frames(1);
        before = id;
    }
}

// Ended tweens let go of what their getters, setters and callbacks keep alive by the end of the
// frame they ended in, also while they still wait in the list; killing by target and id and
// sequences finding their children stay right among many ended ones.
TEST_F(TweenTest, EndedTweensLetGoAtTheFrameEndAndLookupsSkipThem) {
    // Counts who still holds on to a tween's functions. Each copy kept by a getter, setter or
    // callback adds one to the use count, so a count of 1 means this variable is the only owner
    // left.
    auto token = std::make_shared<int>(0);
    std::vector<Holder*> movers;
    for (int i = 0; i < 12; ++i) movers.push_back(&Make("mover").AddComponent<Holder>());
    auto& flashed = Make("flashed");
    // Long tweens that keep the list full, so that the few that end each frame wait in it.
    std::vector<engine::TweenHandle> longOnes;
    for (Holder* h : movers)
        longOnes.push_back(
            Tweens().Float([h] { return h->value; }, [h](float x) { h->value = x; }, 100.0f, 100.0f).SetTarget(*h));
    int completed = 0;
    for (int frame = 0; frame < 6; ++frame) {
        // The mover's pattern: the speed tween is killed by target and id and made anew.
        Holder& h = *movers[static_cast<std::size_t>(frame) % movers.size()];
        Tweens().Kill(h, "Speed");
        Tweens()
            .Float([token] { return 0.0f; }, [token, &h](float) { ++h.writes; }, 1.0f, 1.0f)
            .SetTarget(h)
            .SetId("Speed")
            .OnComplete([token, &completed] { ++completed; });
        // Killed before it has seen a frame, so its setter and completion never run, but its
        // functions hold the token until the system lets go of them.
        EXPECT_EQ(Tweens().Kill(h, "Speed"), 1);
        auto sequence = Tweens().Sequence();
        // Two moves of 0.25 s last two frames. From the second frame on, one sequence therefore
        // ends in each frame while the newest is half way, which leaves ended tweens scattered
        // through the list.
        sequence.Append(MoveX(flashed, 0.25f)).Append(MoveX(flashed, 0.25f));
        Frames(1);
        EXPECT_EQ(token.use_count(), 1) << "frame " << frame;
    }
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(X(flashed), 10.0f);
    EXPECT_EQ(Tweens().ActiveCount(), movers.size() + 3);  // the last sequence, half way, with its children
    // Handles find their tweens among the gaps the ended left, from the oldest to the newest.
    for (engine::TweenHandle& h : longOnes) EXPECT_TRUE(h.IsPlaying());
    // Pauses the newest long tween and then kills the oldest, so that a handle that resolved to a
    // neighbour would show the wrong state.
    longOnes.back().Pause();
    EXPECT_EQ(Tweens().Kill(*movers[0]), 1);
    EXPECT_FALSE(longOnes.front().IsActive());
    Frames(1);
    EXPECT_FALSE(longOnes.back().IsPlaying());
    EXPECT_TRUE(longOnes[1].IsPlaying());
    // The last sequence has ended in this frame and one long tween was killed, which leaves 12 - 1
    // = 11. The paused one still counts, both here and in KillAll below.
    EXPECT_EQ(Tweens().ActiveCount(), movers.size() - 1);
    EXPECT_EQ(Tweens().KillAll(), static_cast<int>(movers.size()) - 1);
}

TEST_F(TweenTest, KillAllWithAndWithoutCompleting) {
    auto& a = Make("a");
    auto& b = Make("b");
    int completed = 0;
    MoveX(a, 1.0f).OnComplete([&] { ++completed; });
    auto sequence = Tweens().Sequence();
    sequence.Append(MoveX(b, 1.0f));
    Frames(1);
    EXPECT_EQ(Tweens().KillAll(), 3);  // the sequence and its child count
    Frames(4);
    EXPECT_FLOAT_EQ(X(a), 2.5f);
    EXPECT_EQ(completed, 0);

    MoveX(a, 1.0f).OnComplete([&] {
        ++completed;
        MoveX(b, 1.0f);  // started by a completion inside KillAll: survives it
    });
    // An endless tween has no last loop of its own, yet completing it must end it, at 10, and run
    // its completion like any other.
    MoveX(a, 1.0f).SetLoops(-1).OnComplete([&] { ++completed; });
    EXPECT_EQ(Tweens().KillAll(true), 2);
    EXPECT_EQ(X(a), 10.0f);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(Tweens().ActiveCount(), 1u);
}

TEST_F(TweenTest, RewindAllLeavesTheEarliestStartAndPauses) {
    auto& o = Make();
    auto grow = Tweens().LocalScale(o.transform(), glm::vec3(2.0f), 1.0f).SetEase(Ease::Linear);
    Frames(2);  // 1.5
    // Starts from a scale that the first tween has already changed, so the two remember different
    // starts.
    auto more = Tweens().LocalScale(o.transform(), glm::vec3(3.0f), 1.0f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_EQ(Tweens().RewindAll(o.transform()), 2);
    // The starts have to be put back newest first. The other way round, the later tween's start
    // would be written last and the scale would not return to 1.
    EXPECT_EQ(o.transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(grow.IsActive());
    EXPECT_FALSE(grow.IsPlaying());
    EXPECT_FALSE(more.IsPlaying());
    Frames(2);
    EXPECT_EQ(o.transform().LocalScale(), glm::vec3(1.0f));
    // Only this tween is resumed, and it runs from its beginning: 0.5 s of growing from 1 to 2
    // gives 1.5. The other stays paused and does not write over it.
    grow.Play();
    Frames(2);
    EXPECT_FLOAT_EQ(o.transform().LocalScale().x, 1.5f);
}

TEST_F(TweenTest, RewindOfAPunchRestoresItsBase) {
    auto& o = Make();
    auto punch = Tweens().PunchScale(o.transform(), glm::vec3(0.5f), 1.0f, 2, 0.5f);
    Frames(1);
    // Without a visible swing at this point, the check after the rewind would prove nothing.
    ASSERT_NE(o.transform().LocalScale(), glm::vec3(1.0f));
    punch.Rewind();
    EXPECT_EQ(o.transform().LocalScale(), glm::vec3(1.0f));
}

// ---------------------------------------------------------------------------------------
// Lifetimes

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
    auto& o = Make();
    int completed = 0;
    auto h = MoveX(o, 0.5f).OnComplete([&] { ++completed; });
    Frames(1);
    eng.Destroy(o);  // freed at the end of the next frame, the one the tween would complete in
    // The tween's 0.5 s are up in this very frame, while the object is still there. Completion
    // must not run all the same, as the object has been marked for destruction.
    Frames(1);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(h.IsActive());
    h.Complete();
    h.Rewind();
    Frames(2);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, DestroyedOwnerStopsGetterSetterTweens) {
    auto& obj = Make();
    auto& holder = obj.AddComponent<Holder>();
    int completed = 0;
    // The setter reaches into the component: it must never run once the component is gone.
    auto h = Tweens()
                 .Float([&holder] { return holder.value; },
                        [&holder](float x) {
                            holder.value = x;
                            ++holder.writes;
                        },
                        1.0f, 1.0f)
                 .SetTarget(holder)
                 .OnComplete([&] { ++completed; });
    Frames(1);
    // Destroys the component alone; its object lives on, so the tween has to follow the component
    // and not the object.
    eng.Destroy(holder);
    Frames(1);  // freed at the end of this frame
    EXPECT_FALSE(h.IsActive());
    Frames(4);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, LinkEndsWithTheLinkedObjectButNotWhenItIsInactive) {
    auto& linked = Make("linked");
    float value = 0.0f;
    // SetLink ties the tween's life to an object without making it the target. Deactivating the
    // object changes nothing, as the value has moved on a frame later; destroying it ends the
    // tween.
    auto h = Tweens().Float([&] { return value; }, [&](float x) { value = x; }, 1.0f, 1.0f).SetLink(linked);
    linked.SetActive(false);
    Frames(1);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_GT(value, 0.0f);
    eng.Destroy(linked);
    Frames(1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, LeavingASceneEndsItsTweensButKeepsThoseOfKeptObjects) {
    auto& inScene = Make("in scene");
    auto& kept = Make("kept");
    eng.KeepAcrossLoads(kept);
    int completed = 0;
    float value = 0.0f;
    auto a = MoveX(inScene, 1.0f).OnComplete([&] { ++completed; });
    // Bound to no object at all, so only the scene that was active when it was made can end it.
    auto b = Tweens().Float([&] { return value; }, [&](float x) { value = x; }, 1.0f, 1.0f).OnComplete([&] {
        ++completed;
    });
    // Adds 10 where the other two add 1, so the total also tells which completion ran: exactly 10
    // means this one, once.
    auto c = MoveX(kept, 1.0f).OnComplete([&] { completed += 10; });
    Frames(1);
    eng.LoadSceneNow("Other");
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    Frames(4);
    EXPECT_EQ(completed, 10);
    // The untargeted tween stopped after one frame and its value stayed there: OutQuad at 0.25 is
    // 0.25 * (2 - 0.25) = 0.4375.
    EXPECT_FLOAT_EQ(value, 0.25f * (2.0f - 0.25f));
}

TEST_F(TweenTest, SceneSwitchFromAFrameEndsTweensWithoutCallbacks) {
    auto& o = Make();
    int completed = 0;
    MoveX(o, 3.0f).SetRealTime().OnComplete([&] { ++completed; });
    Frames(1);
    eng.LoadScene("Other");
    // Five seconds of frames, longer than the 3 s tween, so a tween that outlived the switch would
    // have completed by now.
    Frames(20);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

// ---------------------------------------------------------------------------------------
// Renewing a float tween

TEST_F(TweenTest, ARenewedFloatTweenRunsToTheBitAsOneKilledAndMadeAnew) {
    auto& renewed = Make("renewed").AddComponent<Holder>();
    auto& remade = Make("remade").AddComponent<Holder>();
    int completions = 0;
    // Sets the ease, id and completion once for both sides. Renew takes only a new end value, so
    // the equal results below depend on it keeping all the rest.
    auto start = [&](Holder& h, float end) {
        return Tweens()
            .Float(h, [&h] { return h.value; }, [&h](float v) { h.value = v; }, end, 0.7f)
            .SetEase(Ease::OutCubic)
            .SetId("rise")
            .OnComplete([&] { ++completions; });
    };
    // Made on both, then renewed on one and killed and made again on the other, with the start
    // moved meanwhile: the renewal reads it again.
    const engine::TweenHandle killed = start(remade, 3.0f);
    // Made after the other side's tween on purpose: only the newest tween can be renewed in place.
    const engine::TweenHandle first = start(renewed, 3.0f);
    renewed.value = 1.25f;
    remade.value = 1.25f;
    const engine::TweenHandle again = first.Renew(9.5f);
    EXPECT_EQ(again, first);  // the newest tween: set up again where it stands
    killed.Kill();
    start(remade, 9.5f);
    for (int frame = 0; frame < 4; ++frame) {
        // Four of these steps are 0.75 s, so the tween of 0.7 s ends in the fourth. Comparing in
        // every frame covers the curve, the clock and the final write, and the two completions
        // counted below show that the renewed tween kept its callback.
        Frames(1, 0.1875f);
        EXPECT_EQ(renewed.value, remade.value) << frame;
    }
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(renewed.value, 9.5f);
    EXPECT_FALSE(again.IsActive());
}

TEST_F(TweenTest, OnlyAFreshFloatTweenThatIsTheNewestIsRenewed) {
    auto& h = Make().AddComponent<Holder>();
    auto& o = Make("o");
    auto floatTween = [&] { return Tweens().Float(h, [&h] { return h.value; }, [&h](float v) { h.value = v; }, 2.0f, 1.0f); };
    struct Case {
        const char* what;
        std::function<engine::TweenHandle()> make;
    };
    // Each entry brings a tween into one state that rules out a renewal and returns its handle.
    // The state has to be reached inside the factory, as some need a frame or a second tween.
    const Case cases[] = {
        {"it has advanced", [&] {
             auto t = floatTween();
             Frames(1);
             return t;
         }},
        {"another was made after it", [&] {
             auto t = floatTween();
             MoveX(o, 1.0f);
             return t;
         }},
        {"it is paused", [&] {
             auto t = floatTween();
             t.Pause();
             return t;
         }},
        {"it waits out a delay", [&] { return floatTween().SetDelay(0.5f); }},
        {"it is in a sequence", [&] {
             auto t = floatTween();
             Tweens().Sequence().Append(t);
             return t;
         }},
        {"it was killed", [&] {
             auto t = floatTween();
             t.Kill();
             return t;
         }},
        {"it moves a placement", [&] { return MoveX(o, 1.0f); }},
        {"it is a vector tween", [&] {
             return Tweens().Vector3(h, [] { return glm::vec3(0.0f); }, [](glm::vec3) {}, glm::vec3(1.0f), 1.0f);
         }},
    };
    for (const Case& c : cases) {
        const engine::TweenHandle t = c.make();
        const bool wasActive = t.IsActive();
        // A refusal is an empty handle with id 0, and the tween is left as it was, so a caller can
        // fall back on killing it and making a new one.
        EXPECT_EQ(t.Renew(5.0f).Id(), 0u) << c.what;
        EXPECT_EQ(t.IsActive(), wasActive) << c.what;
        // Clears the list between cases, so that a leftover tween cannot become the reason for the
        // next refusal.
        Tweens().KillAll();
        Frames(1);
    }
    EXPECT_EQ(engine::TweenHandle().Renew(1.0f).Id(), 0u);
}

TEST_F(TweenTest, ARenewalWhoseGetterMakesATweenComesAfterItAsANewTweenWould) {
    auto& h = Make().AddComponent<Holder>();
    int reads = 0;
    engine::TweenHandle made;
    auto getter = [&] {
        // The second read (the renewal's) starts a tween on the same value.
        if (++reads == 2)
            made = Tweens()
                       .Float(h, [&h] { return h.value; }, [&h](float v) { h.value = v; }, 100.0f, 1.0f)
                       .SetEase(Ease::Linear);
        return h.value;
    };
    const engine::TweenHandle first =
        Tweens().Float(h, getter, [&h](float v) { h.value = v; }, 4.0f, 1.0f).SetEase(Ease::Linear);
    // The getter is read once when the tween is made and again here. That second read adds a
    // tween, so the one being renewed is no longer the newest and cannot stay in its place: it
    // ends, and a new one with another id is put after the tween the getter made.
    const engine::TweenHandle renewed = first.Renew(8.0f);
    ASSERT_NE(renewed.Id(), 0u);
    EXPECT_NE(renewed, first);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(renewed.IsActive());
    EXPECT_TRUE(made.IsActive());
    Frames(1);  // the last made wins: the renewal's write comes after the other's
    // A quarter of the way to 8 is 2; the other tween, on its way to 100, wrote 25 just before.
    // The value also shows that the linear ease was carried over to the replacement.
    EXPECT_EQ(h.value, 2.0f);
    EXPECT_EQ(Tweens().ActiveCount(), 2u);
    EXPECT_EQ(Tweens().Kill(h), 2);
}

}  // namespace
