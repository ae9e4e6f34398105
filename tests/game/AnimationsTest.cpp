// The interface and object animations: the attention pulse, the press punch with its click,
// the sign that faces the camera, stop-motion stepping, the two spins, timed removal and the
// relay of animation events.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "AnimationFixture.h"
#include "Animations/AnimEvents.h"
#include "Animations/Bilboard.h"
#include "Animations/ButtonAttention.h"
#include "Animations/ButtonPressAnim.h"
#include "Animations/ChoppyAnimation.h"
#include "Animations/DestrAfterTime.h"
#include "Animations/RotateImage.h"
#include "Animations/RotateObj.h"
#include "SceneFixture.h"
#include "Settings/CheckBox.h"
#include "content/ItemScreens.h"
#include "content/Scenes.h"
#include "content/UiKit.h"
#include "engine/math/Math.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSystem.h"

using gametest::AnimationFixture;

namespace {

constexpr float kTolerance = 1e-5f;

// A button-sized object of scale 1 with the given components.
template <class... C>
engine::GameObject& Make(engine::Scene& s, const char* name = "Button") {
    // Components are added in the order of the template arguments, and the object keeps its
    // default scale and position.
    engine::GameObject& o = s.CreateObject(name);
    (o.AddComponent<C>(), ...);
    return o;
}

float Yaw(const engine::Transform& t) {
    return t.LocalEulerAngles().y;
}

// How far an angle moved on from before, in [0, 360).
float Step(float before, float after) {
    // Adding 360 first keeps the result positive when the angle wraps: from 350 to 10 it is
    // fmod(-340 + 360, 360) = 20.
    return std::fmod(after - before + 360.0f, 360.0f);
}

}  // namespace

// The pulse has to run while the game is paused, because the button may sit on a screen that stops
// game time. Its range is relative to the scale the object has at the start, here 2, and not to 1.
TEST(ButtonAttention, PulsesBetweenItsScaleAndTheFactorOnRealTimeWhilePaused) {
    AnimationFixture f;
    engine::Ref<engine::GameObject> button;
    f.Load([&](engine::Scene& s) {
        button = &Make<ButtonAttention>(s);
        button->transform().SetLocalScale(glm::vec3(2.0f));
    });
    f.SetPaused(true);
    struct Row {
        int frames;  // of 0.05 s from the first, which starts the pulse from the scale of 2
        float scale;
    };
    // 0.3 s out to 2 x 1.1, 0.3 s back, and out again; halfway along a leg InOutQuad is at 0.5.
    const Row rows[] = {{3, 2.1f}, {6, 2.2f}, {9, 2.1f}, {12, 2.0f}, {18, 2.2f}, {24, 2.0f}};
    // Rows count frames from the start, so only the difference is run: after the row of 3, the row
    // of 6 needs three more.
    int done = 0;
    for (const Row& row : rows) {
        f.Frames(row.frames - done, 0.05f);
        done = row.frames;
        EXPECT_NEAR(button->transform().LocalScale().x, row.scale, kTolerance) << row.frames;
        // The pulse is uniform; a change on one axis alone would distort the button.
        EXPECT_EQ(button->transform().LocalScale().x, button->transform().LocalScale().z);
    }
}

TEST(ButtonPressAnim, PunchesThenRestsAtTheStartScaleAndClicksAtEveryPress) {
    AnimationFixture f;
    engine::Ref<ButtonPressAnim> press;
    f.Load([&](engine::Scene& s) { press = Make<ButtonPressAnim>(s).GetComponent<ButtonPressAnim>(); });
    engine::Transform& t = press->transform();
    t.SetLocalScale(glm::vec3(1.5f));

    press->Press();
    EXPECT_EQ(f.Clicks(), 1u);  // at once
    f.Frames(2);
    EXPECT_NE(t.LocalScale(), glm::vec3(1.5f));  // squashed and springing
    press->Press();                              // a second press before the first punch is over
    EXPECT_EQ(f.Clicks(), 2u);
    // The first punch would have ended a frame ago; its end neither rewinds nor pauses the second,
    // which springs on to its own end and leaves nothing paused on the button.
    f.Frames(4);
    EXPECT_NE(t.LocalScale(), glm::vec3(1.5f));
    f.Frames(2);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.5f));
    EXPECT_EQ(engine::TweenSystem::Of(f.engine).ActiveCount(), 0u);
    f.Frames(10);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.5f));
}

// The click and the punch follow different clocks: the sound starts inside Press, while the
// movement waits for game time. The 20 paused frames must leave the scale untouched, and the punch
// must still play in full afterwards.
TEST(ButtonPressAnim, PressedWhilePausedClicksAtOnceAndPunchesOnceTheGameRuns) {
    AnimationFixture f;
    engine::Ref<ButtonPressAnim> press;
    f.Load([&](engine::Scene& s) { press = Make<ButtonPressAnim>(s).GetComponent<ButtonPressAnim>(); });
    engine::Transform& t = press->transform();
    f.SetPaused(true);
    press->Press();
    EXPECT_EQ(f.Clicks(), 1u);
    f.Frames(20);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));  // waiting
    f.SetPaused(false);
    f.Frames(3);
    EXPECT_NE(t.LocalScale(), glm::vec3(1.0f));
    // With the three frames before, this makes 0.16 s of running time, enough for the punch to
    // finish.
    f.Frames(5);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
}

TEST(ButtonPressAnim, StopsTheAttentionPulseAtTheStartScale) {
    AnimationFixture f;
    engine::Ref<engine::GameObject> button;
    f.Load([&](engine::Scene& s) { button = &Make<ButtonAttention, ButtonPressAnim>(s); });
    // 0.16 s is just past the middle of the 0.3 s way out, which puts the scale at about 1.056.
    f.Frames(8);  // pulsing, well above 1
    EXPECT_GT(button->transform().LocalScale().x, 1.02f);
    button->GetComponent<ButtonPressAnim>()->Press();
    f.Frames(6);
    EXPECT_EQ(button->transform().LocalScale(), glm::vec3(1.0f));
    // A pulse that had survived the press would now be 1.08 s old, on its way back and still above
    // 1, so the exact comparison would catch it.
    f.Frames(40);
    EXPECT_EQ(button->transform().LocalScale(), glm::vec3(1.0f));
}

TEST(ButtonPressAnim, ASceneWithoutSoundsPressesSilentlyAndWithoutWarnings) {
    AnimationFixture f;
    // Has to come before Load. Without it the scene has no sound director bound, and the press
    // must manage without one.
    f.withSounds = false;
    engine::Ref<ButtonPressAnim> press;
    f.Load([&](engine::Scene& s) { press = Make<ButtonPressAnim>(s).GetComponent<ButtonPressAnim>(); });
    press->Press();
    f.Frames(10);
    EXPECT_EQ(f.Clicks(), 0u);
    EXPECT_EQ(press->transform().LocalScale(), glm::vec3(1.0f));
    // A missing director counts as a normal state of a scene, so it must not fill the log.
    EXPECT_EQ(f.Warnings(), 0u);
}

TEST(ChoppyAnimation, StepsTheAnimatorByTheGatheredTimeAtItsRate) {
    struct Row {
        float rate;
        float dt;
        int frames;
        int steps;
    };
    // At 60 frames per second a rate of 8 (0.125 s) steps on every eighth frame; a rate of 0
    // never steps; paused (dt 0 for the game) nothing gathers.
    const Row rows[] = {{8.0f, 1.0f / 60.0f, 7, 0},    {8.0f, 1.0f / 60.0f, 8, 1},
                        {8.0f, 1.0f / 60.0f, 15, 1},   {8.0f, 1.0f / 60.0f, 16, 2},
                        {8.0f, 1.0f / 60.0f, 600, 75}, {0.0f, 1.0f / 60.0f, 600, 0},
                        {8.0f, 0.0f, 600, 0}};
    for (const Row& row : rows) {
        AnimationFixture f;
        engine::Ref<engine::Animator> animator;
        engine::Ref<ChoppyAnimation> choppy;
        f.Load([&](engine::Scene& s) {
            engine::GameObject& o = s.CreateObject("Model");
            animator = &o.AddComponent<engine::Animator>();
            ChoppyAnimation& c = o.AddComponent<ChoppyAnimation>();
            // Set right after the component is added and before any frame has run, so the whole
            // test uses this rate.
            c._FrameRate = row.rate;
            choppy = &c;
        });
        // The component switches the animator off, so that it moves only when stepped and not by
        // itself every frame as well.
        EXPECT_FALSE(animator->Enabled());
        if (row.dt == 0.0f) f.SetPaused(true);
        // The test adds up the same frame times in the same order as the component, which is why
        // the floats below can be compared exactly.
        float gathered = 0.0f;
        float expectedTime = 0.0f;
        for (int i = 0; i < row.frames; ++i) {
            // A paused row still runs frames of real length; only the game's share of the time is
            // zero.
            f.Frames(1, row.dt == 0.0f ? 1.0f / 60.0f : row.dt);
            gathered += row.dt;
            if (gathered >= choppy->FrameTime()) {
                // The step passes on all the gathered time and then starts again from zero. At a
                // rate of 8, eight frames gather about 0.133 s and the animator moves by that
                // amount, not by 0.125 s.
                expectedTime += gathered;
                gathered = 0.0f;
            }
        }
        EXPECT_EQ(animator->UpdateCount(), row.steps) << row.rate << " " << row.frames;
        EXPECT_EQ(animator->Time(), expectedTime) << row.rate << " " << row.frames;
        EXPECT_EQ(choppy->Timer(), gathered);
    }
}

// The spin is made of loops, and a loop that ends inside a frame must carry the rest of that frame
// over into the next loop. Otherwise the coin would hesitate once per turn, and the step measured
// there would be smaller than 28.8 degrees.
TEST(RotateObj, TurnsAtOneSpeedAcrossLoopBoundariesOnScaledTime) {
    AnimationFixture f;
    engine::Ref<RotateObj> spin;
    f.Load([&](engine::Scene& s) {
        RotateObj& r = s.CreateObject("Coin").AddComponent<RotateObj>();
        r._Speed = 0.25f;  // a loop ends in the middle of every 13th frame of 0.02 s
        spin = &r;
    });
    engine::Transform& t = spin->transform();
    // The first frame starts the spin, so steps are measured from the second on.
    f.Frames(1);
    float before = Yaw(t);
    // Sixty frames are 1.2 s, nearly five turns, so several loop ends fall inside the measured
    // stretch.
    for (int i = 0; i < 60; ++i) {
        f.Frames(1);
        const float after = Yaw(t);
        EXPECT_NEAR(Step(before, after), 28.8f, 1e-3f) << i;  // 360 x 0.02 / 0.25
        before = after;
    }
    f.SetPaused(true);
    f.Frames(10);
    EXPECT_EQ(Yaw(t), before);
}

// The spin is a tween held by the tween system and not by the object, so it has to be ended with
// the object or it would go on with nothing to turn.
TEST(RotateObj, EndsWithItsObject) {
    AnimationFixture f;
    engine::Ref<engine::GameObject> coin;
    f.Load([&](engine::Scene& s) { coin = &Make<RotateObj>(s, "Coin"); });
    f.Frames(3);
    const std::size_t running = engine::TweenSystem::Of(f.engine).ActiveCount();
    EXPECT_EQ(running, 1u);
    f.engine.Destroy(*coin);
    f.Frames(2);
    EXPECT_EQ(engine::TweenSystem::Of(f.engine).ActiveCount(), 0u);
}

TEST(RotateImage, TurnsClockwiseOnScreenOnceEveryTenSecondsAtOneSpeed) {
    AnimationFixture f;
    engine::Ref<engine::GameObject> image;
    engine::Ref<engine::GameObject> mark;
    // Done before loading, so the canvas is laid out for this size and its middle is at (640,
    // 360), which markAt subtracts.
    f.runtime.GetInput().SetScreenSize(1280, 720);
    f.Load([&](engine::Scene& s) {
        engine::GameObject& canvas = content::MakeCanvas(s, "Canvas");
        image = &content::Element(s, canvas, "Spinner", {0.5f, 0.5f}, {200.0f, 200.0f});
        image->AddComponent<RotateImage>();
        // A mark right of the image's centre.
        mark = &content::Element(s, *image, "Mark", {0.5f, 0.5f}, {10.0f, 10.0f}, {100.0f, 0.0f});
        mark->AddComponent<engine::Image>();
    });
    // Two opposite corners average to the middle of the mark, given relative to the screen centre.
    // The check inside is an EXPECT because an ASSERT returns without a value and cannot be used
    // in a lambda that returns one.
    auto markAt = [&] {
        std::array<glm::vec2, 4> corners;
        EXPECT_TRUE(engine::Interface(f.engine).ScreenCorners(*mark->GetComponent<engine::Image>(), corners));
        return (corners[0] + corners[2]) * 0.5f - glm::vec2(640.0f, 360.0f);
    };
    // 125 frames of 0.02 s are 2.5 s, a quarter of the 10 s turn.
    f.Frames(125);  // a quarter turn, counted from the first frame, which starts the spin
    const glm::vec2 quarter = markAt();
    EXPECT_NEAR(quarter.x, 0.0f, 0.5f);
    EXPECT_NEAR(quarter.y, -100.0f, 0.5f);  // from the right to below: clockwise (y up)

    float before = image->transform().LocalEulerAngles().z;
    // With the 125 frames before, the last one is at 10.5 s, so the join between two turns is
    // covered.
    for (int i = 0; i < 400; ++i) {  // past the end of the first loop at 10 s
        f.Frames(1);
        const float after = image->transform().LocalEulerAngles().z;
        // The arguments are swapped because the angle falls: going from 10 to 9.28 gives a step of
        // 0.72 instead of 359.28.
        EXPECT_NEAR(Step(after, before), 0.72f, 2e-3f) << i;  // 360 x 0.02 / 10, backwards
        before = after;
    }
}

// The sign copies the camera's axes and does not turn to face its position. The two stand at
// unrelated places and the camera is also rolled by 10 degrees, so a sign that merely looked at
// the camera would fail.
TEST(Bilboard, TakesTheMainCameraAxesEveryPhysicsStep) {
    AnimationFixture f;
    engine::Ref<engine::GameObject> camera;
    engine::Ref<engine::GameObject> sign;
    f.Load([&](engine::Scene& s) {
        camera = &s.CreateObject("Main Camera");
        camera->transform().SetPosition({3.0f, 4.0f, -6.0f});
        camera->transform().SetEulerAngles({25.0f, 40.0f, 10.0f});
        camera->AddComponent<engine::Camera>().SetMarkedMain(true);
        sign = &Make<Bilboard>(s, "Sign");
        sign->transform().SetPosition({-2.0f, 1.0f, 5.0f});
    });
    // The sign is turned on physics steps, so frames have to run before its axes are compared.
    f.Frames(2);
    auto expectAligned = [&] {
        const engine::Transform& c = camera->transform();
        const engine::Transform& t = sign->transform();
        EXPECT_NEAR(glm::length(t.Forward() - c.Forward()), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(t.Up() - c.Up()), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(t.Right() - c.Right()), 0.0f, 1e-5f);  // not mirrored
    };
    expectAligned();
    // A second, quite different direction shows that the sign keeps following and was not aligned
    // just once.
    camera->transform().SetEulerAngles({-10.0f, 200.0f, 0.0f});
    f.Frames(2);
    expectAligned();
}

// Time is counted from the object's first frame: after 99 more frames, 1.98 s, it is still there,
// and the hundredth brings it to 2 s and removes it.
TEST(DestrAfterTime, RemovesItsObjectTwoSecondsAfterItsFirstFrame) {
    AnimationFixture f;
    engine::Ref<engine::GameObject> object;
    engine::Ref<DestrAfterTime> component;
    f.Load([&](engine::Scene& s) {
        object = &Make<DestrAfterTime>(s, "Effect");
        component = object->GetComponent<DestrAfterTime>();
    });
    f.Frames(1);  // its first frame
    f.Frames(99);
    EXPECT_TRUE(object.IsAlive());
    EXPECT_TRUE(component.IsAlive());
    f.Frames(1);  // 2 s on
    EXPECT_FALSE(object.IsAlive());
    EXPECT_FALSE(component.IsAlive());
    // Further frames after the removal show that no leftover timer acts on the missing object and
    // warns about it.
    f.Frames(5);
    EXPECT_EQ(f.Warnings(), 0u);
}

TEST(AnimEvents, AttackRaisesTheEventToItsListenersInOrder) {
    AnimationFixture f;
    engine::Ref<AnimEvents> events;
    f.Load([&](engine::Scene& s) { events = Make<AnimEvents>(s, "Model").GetComponent<AnimEvents>(); });
    // Both listeners write to one list, so it shows their order within an attack as well as the
    // count over two attacks.
    std::vector<int> heard;
    events->AttackEvent.AddListener([&] { heard.push_back(1); });
    events->AttackEvent.AddListener([&] { heard.push_back(2); });
    events->Attack();
    events->Attack();
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 1, 2}));
}

// Goes through the game's real scenes to make sure that no button was built without its press
// animation. Hidden buttons are included in the search, since screens that start closed hold
// buttons too.
TEST(AnimatedButtons, EveryButtonOfTheLobbyAndTheRunSquashesAndThePlayButtonPulses) {
    gametest::SceneFixture f;
    for (const char* sceneName : {content::kLobbyScene, content::kRunScene}) {
        f.engine.LoadSceneNow(sceneName);
        std::size_t buttons = 0;
        for (engine::Transform* root : f.engine.ActiveScene().Roots())
            for (engine::Button* b : root->gameObject().GetComponentsInChildren<engine::Button>(true)) {
                // A check box answers with its mark and its own click instead.
                if (b->gameObject().GetComponent<CheckBox>()) continue;
                ++buttons;
                EXPECT_NE(b->gameObject().GetComponent<ButtonPressAnim>(), nullptr)
                    << b->gameObject().GetName();
            }
        // Without this check the loop would also pass on a scene in which no button was found.
        EXPECT_GT(buttons, 0u) << sceneName;
    }
    // Suggestion cards come from a template while the game runs, so the search through the loaded
    // scenes does not cover them, and one is made here.
    engine::GameObject& card =
        f.engine.ActiveScene().GetContainer().Instantiate(content::SuggestionTemplate());
    EXPECT_NE(card.GetComponent<ButtonPressAnim>(), nullptr);

    f.engine.LoadSceneNow(content::kLobbyScene);
    EXPECT_NE(f.Object("ButtonPlay")->GetComponent<ButtonAttention>(), nullptr);
    // Lets the pulse get going, so the tap meets a button whose scale is already being animated.
    f.Frames(10);
    f.Tap(f.Get<engine::Button>("ButtonPlay"));  // the lobby has no sounds: a silent press
    EXPECT_EQ(gametest::WarningCount(f.log()), 0u);
}
