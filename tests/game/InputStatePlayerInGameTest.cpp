// The in-game state: the touch look, the heads-up display's operations and the button handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenSystem.h"

using gametest::RunFixture;

TEST(InGameLook, TheFirstFingerThatLandsOnTheRightHalfLooksUntilItLiftsOrIsCancelled) {
    RunFixture f;
    f.Load();
    engine::Input& in = f.runtime.GetInput();  // 1280 pixels wide: the right half starts above 640
    InputStatePlayerInGame& hud = *f.hud;
    struct Step {
        const char* what;
        std::function<void()> act;
        bool looking;
        int finger;
    };
    const Step steps[] = {
        {"nothing yet", [] {}, false, 0},
        {"exactly at half the width", [&] { in.BeginTouch(0, {640, 300}); }, false, 0},
        {"its end still matches finger id 0", [&] { in.EndTouch(0); }, false, -1},
        {"on the left half", [&] { in.BeginTouch(0, {100, 300}); }, false, -1},
        {"just right of the middle", [&] { in.BeginTouch(1, {641, 300}); }, true, 1},
        {"a second finger on the right", [&] { in.BeginTouch(2, {900, 300}); }, true, 1},
        {"the second finger moves", [&] { in.MoveTouch(2, {950, 320}); }, true, 1},
        {"the look finger moves", [&] { in.MoveTouch(1, {700, 330}); }, true, 1},
        {"the look finger lifts", [&] { in.EndTouch(1); }, false, -1},
        {"the second finger does not take over", [&] { in.MoveTouch(2, {990, 340}); }, false, -1},
        {"it lifts", [&] { in.EndTouch(2); }, false, -1},
        {"and lands again", [&] { in.BeginTouch(2, {900, 300}); }, true, 2},
        {"the platform cancels it", [&] { in.CancelTouch(2); }, false, -1},
        {"finger 2 again, on the left", [&] { in.BeginTouch(2, {200, 300}); }, false, -1},
        {"moving it turns nothing", [&] { in.MoveTouch(2, {250, 300}); }, false, -1},
        {"the left fingers lift", [&] {
             in.EndTouch(0);
             in.EndTouch(2);
         }, false, -1},
        {"paused, a look finger is still tracked", [&] {
             f.gameManager->SetPauseGame(true);
             in.BeginTouch(3, {1000, 300});
         }, true, 3},
    };
    for (const Step& step : steps) {
        step.act();
        f.Frames(1);
        EXPECT_EQ(hud.CanRotate(), step.looking) << step.what;
        EXPECT_EQ(hud.FingerID(), step.finger) << step.what;
    }
}

TEST(HeadsUpDisplay, ProgressRisesOverHalfASecondWithOutQuadAndWritesTheLevel) {
    RunFixture f;
    f.Load();
    engine::Slider& bar = *f.hud->_SliderProgress;
    f.hud->ShowProgress(30.0f, 120.0f, 2);
    EXPECT_EQ(f.hud->_TextLevel->GetText(), "LVL 2");
    EXPECT_EQ(bar.Value(), 0.0f);
    f.Frames(2, 0.125f);  // halfway: OutQuad has covered three quarters
    EXPECT_FLOAT_EQ(bar.Value(), 18.75f);
    f.gameManager->SetPauseGame(true);  // scaled time: the tween stands still while paused
    f.Frames(3, 0.125f);
    EXPECT_FLOAT_EQ(bar.Value(), 18.75f);
    f.gameManager->SetPauseGame(false);
    f.Frames(2, 0.125f);
    EXPECT_FLOAT_EQ(bar.Value(), 25.0f);
    EXPECT_EQ(f.runtime.GetTweens().ActiveCount(), 0u);
}

TEST(HeadsUpDisplay, ANewProgressStopsTheBarsRunningTweenFirst) {
    RunFixture f;
    f.Load();
    engine::Slider& bar = *f.hud->_SliderProgress;

    // A rise, then a level-up while it runs (the level-up screen pauses): the bar drops at once
    // and the old rise does not carry it back up after the pause.
    f.hud->ShowProgress(90.0f, 100.0f, 1);
    f.Frames(1, 0.125f);
    const float risen = bar.Value();
    EXPECT_GT(risen, 0.0f);
    EXPECT_LT(risen, 90.0f);
    f.gameManager->SetPauseGame(true);
    f.hud->ShowProgress(12.0f, 120.0f, 2);
    EXPECT_FLOAT_EQ(bar.Value(), 10.0f);
    f.gameManager->SetPauseGame(false);
    f.Frames(8, 0.125f);
    EXPECT_FLOAT_EQ(bar.Value(), 10.0f);
    EXPECT_EQ(f.hud->_TextLevel->GetText(), "LVL 2");

    // Two rises: the second starts from where the first had got to and ends at its own value.
    f.hud->ShowProgress(60.0f, 120.0f, 2);
    f.Frames(1, 0.125f);
    f.hud->ShowProgress(30.0f, 100.0f, 2);
    EXPECT_EQ(f.runtime.GetTweens().ActiveCount(), 1u);
    f.Frames(4, 0.125f);
    EXPECT_FLOAT_EQ(bar.Value(), 30.0f);

    // An equal value is set at once; a percentage that is not a number leaves the bar alone.
    f.hud->ShowProgress(30.0f, 100.0f, 2);
    EXPECT_EQ(f.runtime.GetTweens().ActiveCount(), 0u);
    f.hud->ShowProgress(0.0f, 0.0f, 3);
    f.hud->ShowProgress(5.0f, 0.0f, 3);
    f.Frames(4, 0.125f);
    EXPECT_FLOAT_EQ(bar.Value(), 30.0f);
    EXPECT_EQ(f.hud->_TextLevel->GetText(), "LVL 3");
}

TEST(HeadsUpDisplay, ReportsWithinOneFrameLeaveTheBarAsTheLastAloneWould) {
    // Orbs arriving together each report; the bar then runs from where it stood to the last
    // report's value, over half a second from that frame on (halfway, OutQuad is at 3/4).
    struct Case {
        const char* what;
        std::vector<float> reports;  // of 120 experience, in one frame
        bool tweenBetween;           // something else starts a tween between the reports
        float halfway;
    };
    const Case cases[] = {
        {"three rises", {30.0f, 45.0f, 60.0f}, false, 37.5f},
        {"three rises, a tween made between them", {30.0f, 45.0f, 60.0f}, true, 37.5f},
        {"a rise, then a lower one", {90.0f, 30.0f}, false, 18.75f},
        {"a rise, a drop (a level gained), a rise", {90.0f, 0.0f, 60.0f}, false, 37.5f},
        {"a rise, then one to where the bar stands", {90.0f, 0.0f}, false, 0.0f},
    };
    for (const Case& c : cases) {
        RunFixture f;
        f.Load();
        engine::Slider& bar = *f.hud->_SliderProgress;
        engine::TweenSystem& tweens = f.runtime.GetTweens();
        float other = 0.0f;
        for (float exp : c.reports) {
            f.hud->ShowProgress(exp, 120.0f, 1);
            if (c.tweenBetween) tweens.Float([&] { return other; }, [&](float v) { other = v; }, 1.0f, 5.0f);
        }
        const std::size_t others = c.tweenBetween ? c.reports.size() : 0u;
        EXPECT_EQ(tweens.ActiveCount(), (c.halfway > 0.0f ? 1u : 0u) + others) << c.what;
        f.Frames(2, 0.125f);
        EXPECT_EQ(bar.Value(), c.halfway) << c.what;
        f.Frames(2, 0.125f);
        EXPECT_EQ(bar.Value(), c.reports.back() / 120.0f * 100.0f) << c.what;
    }
}

TEST(HeadsUpDisplay, HealthArmorKillsAndChestPrice) {
    RunFixture f;
    f.Load();
    InputStatePlayerInGame& hud = *f.hud;
    hud.ShowHealth(0, 100);
    EXPECT_EQ(hud._SliderHealth->Max(), 100.0f);
    EXPECT_EQ(hud._SliderHealth->Value(), 0.0f);
    EXPECT_EQ(hud._TextHealth->GetText(), "0/100");
    hud.ShowHealth(150, 150);  // the maximum is set before the value, so a larger value fits
    EXPECT_EQ(hud._SliderHealth->Value(), 150.0f);
    EXPECT_EQ(hud._TextHealth->GetText(), "150/150");

    EXPECT_FALSE(hud._SliderArmor->gameObject().ActiveSelf());
    hud.ShowArmor(5, 10);
    EXPECT_TRUE(hud._SliderArmor->gameObject().ActiveSelf());
    EXPECT_EQ(hud._SliderArmor->Value(), 5.0f);
    EXPECT_EQ(hud._TextArmor->GetText(), "5/10");
    hud.ShowArmor(0, 0);
    EXPECT_FALSE(hud._SliderArmor->gameObject().ActiveSelf());

    // The kill count and the chest price follow the stat block's events (not its start value).
    EXPECT_EQ(hud._TextOpenChestCost->GetText(), "30");
    f.stats->AddKill();
    f.stats->AddKill();
    EXPECT_EQ(hud._TextKillsCount->GetText(), "2");
    f.stats->SetChestOpenCost();
    EXPECT_EQ(hud._TextOpenChestCost->GetText(), engine::Format("{0}", f.stats->ChestOpenCost()));
    EXPECT_NE(f.stats->ChestOpenCost(), 30);
}

TEST(HeadsUpDisplay, ButtonHandlersJumpPauseAndResume) {
    std::vector<std::string> journal;
    RunFixture f;
    f.Load();
    InputStatePlayerInGame& hud = *f.hud;
    int jumps = 0;
    hud.JumpButtonClickEvent.AddListener([&jumps] { ++jumps; });
    f.gameManager->OnGamePaused.AddListener(*f.hud, [&](bool p) { journal.push_back(p ? "pause" : "resume"); });
    engine::Time& time = f.engine.GetTime();

    hud.PressButtonJump();
    EXPECT_EQ(jumps, 1);
    hud.PressButtonOpenMenu();
    EXPECT_EQ(time.TimeScale(), 0.0f);
    hud.PressButtonCloseMenu();
    EXPECT_EQ(time.TimeScale(), 1.0f);
    hud.PressButtonOpenSettings();  // pauses; the settings panel's own save button resumes
    EXPECT_EQ(time.TimeScale(), 0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"pause", "resume", "pause"}));
}
