/*
 * Tests the input state on its own, and in the last test through the runtime. Calls such as
 * BeginTouch or PressKey queue changes, and BeginFrame turns them into at most one phase per
 * finger and frame, carrying the rest over to later frames. That way a tap shorter than a frame is
 * still seen as down and then up. The pointer is a single-finger view on top of the touches,
 * following one primary touch from its start to its end. Order matters throughout: nothing becomes
 * visible until the next frame step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// Input stepped frame by frame, as the engine's input hook does.
struct InputSteps {
    Input input;
    void Frame() { input.BeginFrame(); }
    // Writes each touch as its finger id and a phase letter, in list order: "0E 1B" means finger 0
    // ended and finger 1 began.
    std::string Phases() const {
        std::string out;
        for (const Touch& t : input.Touches()) {
            // Indexed by the enum value, so the letters must stay in the order of TouchPhase:
            // began, moved, stationary, ended, cancelled.
            static const char* names[] = {"B", "M", "S", "E", "C"};
            if (!out.empty()) out += ' ';
            out += std::to_string(t.fingerId) + names[static_cast<int>(t.phase)];
        }
        return out;
    }
};

}  // namespace

TEST(InputTouches, OnePhasePerFrameFromBeganToEnded) {
    InputSteps s;
    s.input.BeginTouch(3, {10, 20});
    s.input.MoveTouch(3, {15, 20});  // before the first report: reported as a move next frame
    s.Frame();
    EXPECT_EQ(s.Phases(), "3B");
    // The move to (15, 20) is already queued, but the first report still shows where the finger
    // landed.
    EXPECT_EQ(s.input.GetTouch(0).position, glm::vec2(10, 20));
    EXPECT_EQ(s.input.GetTouch(0).delta, glm::vec2(0, 0));
    s.Frame();
    EXPECT_EQ(s.Phases(), "3M");
    EXPECT_EQ(s.input.GetTouch(0).delta, glm::vec2(5, 0));
    s.Frame();
    EXPECT_EQ(s.Phases(), "3S");
    s.input.MoveTouch(3, {16, 22});
    // Two moves in one frame merge into one report with the latest position. The delta runs from
    // the reported (15, 20) to (18, 30).
    s.input.MoveTouch(3, {18, 30});
    s.Frame();
    EXPECT_EQ(s.Phases(), "3M");
    EXPECT_EQ(s.input.GetTouch(0).position, glm::vec2(18, 30));
    EXPECT_EQ(s.input.GetTouch(0).delta, glm::vec2(3, 10));  // since the previous report
    s.input.EndTouch(3, {20, 30});
    s.Frame();
    EXPECT_EQ(s.Phases(), "3E");
    // The end carries its own last movement, from (18, 30) to (20, 30).
    EXPECT_EQ(s.input.GetTouch(0).delta, glm::vec2(2, 0));
    s.Frame();
    EXPECT_EQ(s.Phases(), "");
}

TEST(InputTouches, BeginAndEndBetweenTwoFramesAreReportedOverTwoFrames) {
    InputSteps s;
    s.input.BeginTouch(0, {1, 1});
    s.input.MoveTouch(0, {4, 5});
    s.input.EndTouch(0, {4, 5});
    s.Frame();
    EXPECT_EQ(s.Phases(), "0B");
    s.Frame();
    EXPECT_EQ(s.Phases(), "0E");
    // The move had no frame of its own, so its distance, from (1, 1) to (4, 5), is reported with
    // the end.
    EXPECT_EQ(s.input.GetTouch(0).delta, glm::vec2(3, 4));
    s.Frame();
    EXPECT_EQ(s.Phases(), "");

    s.input.BeginTouch(1, {1, 1});
    // A cancel waits its turn just like an end: the beginning is still reported first.
    s.input.CancelTouch(1);
    s.Frame();
    EXPECT_EQ(s.Phases(), "1B");
    s.Frame();
    EXPECT_EQ(s.Phases(), "1C");
}

TEST(InputTouches, AFingerThatLandsAgainWaitsForItsOldTouchToEnd) {
    InputSteps s;
    s.input.BeginTouch(0, {0, 0});
    s.Frame();
    s.input.EndTouch(0, {0, 0});
    // Queued behind the end of the same finger, while finger 1 has nothing to wait for and begins
    // at once.
    s.input.BeginTouch(0, {50, 50});
    s.input.BeginTouch(1, {70, 70});
    s.Frame();
    EXPECT_EQ(s.Phases(), "0E 1B");  // finger 0 at most once per frame
    s.Frame();
    EXPECT_EQ(s.Phases(), "0B 1S");
    EXPECT_EQ(s.input.FindTouch(0)->position, glm::vec2(50, 50));
}

TEST(InputTouches, IgnoresCallsForFingersThatAreNotDownAndBadPositions) {
    InputSteps s;
    s.input.MoveTouch(5, {1, 1});
    s.input.EndTouch(5, {1, 1});
    s.input.CancelTouch(5);
    // A position that is not a number is refused, and no touch starts.
    s.input.BeginTouch(6, {NAN, 0});
    s.Frame();
    EXPECT_EQ(s.Phases(), "");
    s.input.BeginTouch(2, {1, 1});
    s.input.BeginTouch(2, {9, 9});  // already down
    s.Frame();
    EXPECT_EQ(s.Phases(), "2B");
    EXPECT_EQ(s.input.GetTouch(0).position, glm::vec2(1, 1));
    // GetTouch takes a place in the list and FindTouch a finger id, so they fail differently: a
    // default touch against a null pointer.
    EXPECT_EQ(s.input.GetTouch(7).fingerId, 0);  // out of range: a default touch
    EXPECT_EQ(s.input.FindTouch(7), nullptr);
}

TEST(InputTouches, CancelAllCancelsEveryTouchThatIsDown) {
    InputSteps s;
    s.input.BeginTouch(0, {0, 0});
    s.input.BeginTouch(1, {0, 0});
    s.Frame();
    s.input.CancelAllTouches();
    s.Frame();
    EXPECT_EQ(s.Phases(), "0C 1C");
}

TEST(InputTouches, PlatformFingersGetTheSmallestFreeId) {
    InputSteps s;
    // A platform finger is known by its device and finger number together; the result is the
    // engine's id, or -1 if that finger is already down.
    EXPECT_EQ(s.input.PlatformTouchDown(7, 100, {0, 0}), 0);
    EXPECT_EQ(s.input.PlatformTouchDown(7, 200, {0, 0}), 1);
    EXPECT_EQ(s.input.PlatformTouchDown(7, 200, {0, 0}), -1);  // already down
    s.Frame();
    s.input.PlatformTouchUp(7, 100, {0, 0});
    // Id 0 is still in use until its end has been reported.
    EXPECT_EQ(s.input.PlatformTouchDown(8, 1, {0, 0}), 2);
    s.Frame();  // 0 ended
    EXPECT_EQ(s.input.PlatformTouchDown(8, 2, {5, 5}), 0);
    s.Frame();
    // Touches are listed in the order they started, not by id, so the reused id 0 comes last.
    EXPECT_EQ(s.Phases(), "1S 2S 0B");
    s.input.PlatformTouchMove(8, 2, {6, 6});
    s.Frame();
    EXPECT_EQ(s.input.FindTouch(0)->phase, TouchPhase::Moved);
}

TEST(InputPointer, FollowsTheFirstTouchUntilItLifts) {
    InputSteps s;
    // Without any touch the pointer can still be placed, as a hovering mouse does, and its finger
    // id is -1.
    s.input.SetPointerPosition({5, 5});
    s.Frame();
    EXPECT_FALSE(s.input.PointerHeld());
    EXPECT_EQ(s.input.PointerPosition(), glm::vec2(5, 5));
    EXPECT_EQ(s.input.PointerFingerId(), -1);

    s.input.BeginTouch(4, {10, 10});
    s.Frame();
    EXPECT_TRUE(s.input.PointerWentDown());
    EXPECT_TRUE(s.input.PointerHeld());
    EXPECT_EQ(s.input.PointerFingerId(), 4);

    s.input.BeginTouch(2, {90, 90});  // a second finger does not take over
    s.input.MoveTouch(4, {12, 10});
    s.Frame();
    EXPECT_FALSE(s.input.PointerWentDown());
    EXPECT_EQ(s.input.PointerPosition(), glm::vec2(12, 10));

    s.input.EndTouch(4, {14, 10});
    s.Frame();
    EXPECT_TRUE(s.input.PointerCameUp());
    EXPECT_FALSE(s.input.PointerHeld());
    // After the lift the pointer stays at the last position of the touch that led it.
    EXPECT_EQ(s.input.PointerPosition(), glm::vec2(14, 10));

    s.Frame();  // finger 2 is still down, but it began while 4 was primary
    EXPECT_FALSE(s.input.PointerCameUp());
    EXPECT_FALSE(s.input.PointerHeld());
    EXPECT_EQ(s.input.PointerFingerId(), -1);
    EXPECT_EQ(s.input.PointerPosition(), glm::vec2(14, 10));

    // Finger 2 is still down here, yet the new touch becomes primary, because only a touch that
    // begins while there is no primary one can take the role.
    s.input.BeginTouch(0, {30, 30});
    s.Frame();
    EXPECT_TRUE(s.input.PointerWentDown());
    EXPECT_EQ(s.input.PointerFingerId(), 0);
}

TEST(InputPointer, AQuickTapGoesDownAndComesUpOnSeparateFrames) {
    InputSteps s;
    s.input.BeginTouch(0, {1, 2});
    s.input.EndTouch(0, {1, 2});
    s.Frame();
    EXPECT_TRUE(s.input.PointerWentDown());
    EXPECT_FALSE(s.input.PointerCameUp());
    // The touch has already been lifted, but the pointer counts as held for the frame that reports
    // the press.
    EXPECT_TRUE(s.input.PointerHeld());
    s.Frame();
    EXPECT_FALSE(s.input.PointerWentDown());
    EXPECT_TRUE(s.input.PointerCameUp());
    EXPECT_FALSE(s.input.PointerHeld());
}

TEST(InputKeys, PressAndReleaseBetweenFramesAreReportedOverTwoFrames) {
    InputSteps s;
    s.input.PressKey(Key::Space);
    s.input.ReleaseKey(Key::Space);
    s.input.PressKey(Key::W);
    s.Frame();
    EXPECT_TRUE(s.input.KeyPressed(Key::Space));
    EXPECT_TRUE(s.input.KeyHeld(Key::Space));
    // W was not released, so unlike Space it stays held in the next frame while its pressed flag
    // lasts for one frame only.
    EXPECT_TRUE(s.input.KeyPressed(Key::W));
    s.Frame();
    EXPECT_TRUE(s.input.KeyReleased(Key::Space));
    EXPECT_FALSE(s.input.KeyHeld(Key::Space));
    EXPECT_FALSE(s.input.KeyPressed(Key::W));
    EXPECT_TRUE(s.input.KeyHeld(Key::W));
    s.input.PressKey(Key::W);  // already down: nothing
    s.input.ReleaseAllKeys();
    s.Frame();
    EXPECT_TRUE(s.input.KeyReleased(Key::W));
    s.Frame();
    EXPECT_FALSE(s.input.KeyReleased(Key::W));
    // Key::Count is not a real key; asking about it must simply give false.
    EXPECT_FALSE(s.input.KeyHeld(Key::Count));
}

TEST(InputEngine, TheInputHookReportsAtTheStartOfEachFrame) {
    Runtime runtime(enginetest::HeadlessOptions());
    // Queued before the first step, so that same step must already report it; a hook running late
    // would show it one frame later.
    runtime.GetInput().BeginTouch(0, {1, 1});
    runtime.Step(0.02f);
    EXPECT_EQ(runtime.GetInput().FrameCount(), 1u);
    EXPECT_EQ(runtime.GetInput().GetTouch(0).phase, TouchPhase::Began);
    runtime.Step(0.02f);
    EXPECT_EQ(runtime.GetInput().FrameCount(), 2u);
    EXPECT_EQ(runtime.GetInput().GetTouch(0).phase, TouchPhase::Stationary);
}
