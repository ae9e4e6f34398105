// The finger drag tracker follows the primary pointer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FingerController.h"
#include "GameFixture.h"
#include "engine/input/Input.h"

// Plays one scripted touch sequence through a headless runtime and checks the tracker after each
// frame. Every step queues input, advances one frame, then compares the pressed state, the drag
// and the event totals. The steps share one engine and one finger, so each starts from the state
// the previous one left and their order matters.
TEST(FingerController, AddsUpTheDragWhileHeldAndClearsItWhenLifted) {
    engine::Runtime runtime(gametest::Headless());
    engine::Engine& engine = runtime.GetEngine();
    engine.RegisterScene("S", [](engine::Scene& s) { s.CreateObject("Finger").AddComponent<FingerController>(); });
    engine.LoadSceneNow("S");
    FingerController& finger = *engine.ActiveScene().Find("Finger")->GetComponent<FingerController>();
    int downs = 0;
    int ups = 0;
    finger.OnFingerDown.AddListener([&downs] { ++downs; });
    finger.OnFingerUp.AddListener([&ups] { ++ups; });
    engine::Input& in = runtime.GetInput();

    // drag is the whole offset since the touch began, not the last frame's movement; downs and ups
    // are running totals over all steps.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool pressed;
        glm::vec2 drag;
        int downs;
        int ups;
    };
    const Step steps[] = {
        {"down", [&] { in.BeginTouch(0, {100, 100}); }, true, {0, 0}, 1, 0},
        {"held without moving", [] {}, true, {0, 0}, 1, 0},
        {"right and down", [&] { in.MoveTouch(0, {130, 80}); }, true, {30, -20}, 1, 0},
        {"paused: still tracked", [&] {
             // The zero time scale stays in force for the later steps too. The move from (130, 80)
             // adds (-80, 120) to (30, -20), giving (-50, 100).
             engine.GetTime().SetTimeScale(0.0f);
             in.MoveTouch(0, {50, 200});
         }, true, {-50, 100}, 1, 0},
        {"up", [&] { in.EndTouch(0); }, false, {0, 0}, 1, 1},
        {"nothing held", [] {}, false, {0, 0}, 1, 1},
        // Down and up between two frames: the input reports them on two frames.
        {"a quick tap: down", [&] {
             // The 20 units between press and lift never show up as drag.
             in.BeginTouch(0, {400, 400});
             in.EndTouch(0, {420, 400});
         }, true, {0, 0}, 2, 1},
        {"a quick tap: up", [] {}, false, {0, 0}, 2, 2},
    };
    for (const Step& step : steps) {
        step.act();
        // Exactly one frame per step, as a second would already deliver the quick tap's lift.
        runtime.StepFrames(1, 0.02f);
        EXPECT_EQ(finger.IsPressed(), step.pressed) << step.what;
        EXPECT_EQ(finger.Horizontal(), step.drag.x) << step.what;
        EXPECT_EQ(finger.Vertical(), step.drag.y) << step.what;
        EXPECT_EQ(downs, step.downs) << step.what;
        EXPECT_EQ(ups, step.ups) << step.what;
    }
}
