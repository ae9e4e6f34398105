// The input-state machine: switching, stepping, refusing no state, and the two further states.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "InputManager/InputStateEggRoller.h"
#include "InputManager/InputStateUpgrades.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

using gametest::RunFixture;
using gametest::RunSetup;

namespace {

using Journal = std::vector<std::string>;

// Records its calls.
struct SpyState : InputState {
    // The journal is borrowed, not owned. Two spies given the same one write into a single list,
    // so a test can check the order of calls across states, with the tag telling whose call it
    // was, as in "a.exit" before "b.enter".
    SpyState(Journal* sink, std::string name) : journal(sink), tag(std::move(name)) {}
    void EnterState() override { journal->push_back(tag + ".enter"); }
    void ExitState() override { journal->push_back(tag + ".exit"); }
    void UpdateState() override { journal->push_back(tag + ".update"); }
    void Init() override { journal->push_back(tag + ".init"); }
    Journal* journal;
    std::string tag;
};

// Puts a state on a new object in the active scene, so the fixture must be loaded first. The extra
// arguments go on to the state's constructor. Init is not called here; a test that needs it calls
// it itself.
template <class T, class... A>
T& AddState(RunFixture& f, const char* name, A&&... args) {
    engine::Scene& s = f.engine.ActiveScene();
    return s.GetContainer().AddComponent<T>(s.CreateObject(name), std::forward<A>(args)...);
}

// Has to match the manager's own wording, because a test counts the log lines by this text.
const char* kNoState = "InputManager: SetInputState was given no state; the current state is kept";

}  // namespace

TEST(InputManager, InitEntersTheInGameStateWithNoExitAndNothingIsSteppedBeforeIt) {
    RunSetup withoutInput;
    // InputManager is left out of the list, so its Init does not run and no state becomes current.
    withoutInput.initOrder = {"GameManager", "Player", "Clocks"};
    RunFixture before;
    before.Load(withoutInput);
    EXPECT_EQ(before.inputManager->CurrentState(), nullptr);
    // At x = 1000 the touch is right of 640, half the 1280-pixel width, so a single step of the
    // in-game state would turn CanRotate on.
    before.runtime.GetInput().BeginTouch(0, {1000, 300});  // a look touch: no state steps it
    before.Frames(1);
    EXPECT_FALSE(before.hud->CanRotate());

    RunFixture f;
    f.Load();
    EXPECT_EQ(f.inputManager->CurrentState(), f.hud.Get());
    EXPECT_EQ(f.inputManager->PreviousState(), nullptr);
    EXPECT_TRUE(f.hud->_Canvas->ActiveSelf());                      // Init hid it, EnterState showed it
    EXPECT_FALSE(f.hud->_SliderArmor->gameObject().ActiveSelf());  // hidden by Init
    // A normally loaded run has to start without a warning; a failure prints the text of the
    // offending line.
    for (const engine::LogLine& line : f.log().Captured())
        EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
}

TEST(InputManager, SwitchesExitBeforeEnterAndStepsOnlyTheCurrentState) {
    RunFixture f;
    f.Load();
    Journal j;
    SpyState& a = AddState<SpyState>(f, "A", &j, "a");
    SpyState& b = AddState<SpyState>(f, "B", &j, "b");
    InputManager& m = *f.inputManager;

    m.SetInputState(&a);
    EXPECT_FALSE(f.hud->_Canvas->ActiveSelf());  // the in-game state was exited
    EXPECT_EQ(m.PreviousState(), f.hud.Get());
    m.SetInputState(&a);  // already current: nothing
    m.SetInputState(&b);
    EXPECT_EQ(m.PreviousState(), &a);
    f.Frames(2);
    m.ReturnToPreviousState();  // the previous state is kept, so returning twice goes back and forth
    m.ReturnToPreviousState();
    // Leaving the in-game state adds no entry, as it is no spy. The first switch gives "a.enter",
    // the repeated one nothing, and the third "a.exit", "b.enter". Two frames give two updates of
    // b alone, and each return adds one exit and one enter.
    EXPECT_EQ(j, (Journal{"a.enter", "a.exit", "b.enter", "b.update", "b.update", "b.exit", "a.enter", "a.exit",
                          "b.enter"}));
    EXPECT_EQ(m.CurrentState(), &b);
    EXPECT_EQ(m.PreviousState(), &a);
}

TEST(InputManager, NoStateOrADestroyedOneIsRefusedWithAWarningAndChangesNothing) {
    RunFixture f;
    f.Load();
    Journal j;
    SpyState& a = AddState<SpyState>(f, "A", &j, "a");
    // Held through a Ref because the object is destroyed below; a plain reference would dangle,
    // while the Ref can still be asked.
    engine::Ref<SpyState> b = &AddState<SpyState>(f, "B", &j, "b");
    InputManager& m = *f.inputManager;
    m.SetInputState(&a);
    // Drops "a.enter", so that what follows holds only calls made after the refusals begin.
    j.clear();

    m.SetInputState(nullptr);
    f.engine.Destroy(b->gameObject());
    f.Frames(1);
    m.SetInputState(b.Get());  // destroyed: reads as none
    // One warning for the null pointer and one for the destroyed state.
    EXPECT_EQ(f.log().CountLines(engine::LogLevel::Warning, kNoState), 2u);
    EXPECT_EQ(m.CurrentState(), &a);
    EXPECT_EQ(m.PreviousState(), f.hud.Get());
    EXPECT_EQ(j, (Journal{"a.update"}));  // not exited; still stepped

    // A current state that is destroyed counts as none: it is not exited, and it is not kept as
    // the previous state.
    f.engine.Destroy(a.gameObject());
    f.Frames(1);
    m.SetInputState(f.hud.Get());
    EXPECT_EQ(m.CurrentState(), f.hud.Get());
    // Still the in-game state from the first switch to a: the destroyed a did not replace it, so
    // current and previous are now the same.
    EXPECT_EQ(m.PreviousState(), f.hud.Get());
    EXPECT_EQ(j, (Journal{"a.update"}));
}

TEST(InputManager, ReturningWithNoPreviousStateEntersTheInGameState) {
    RunSetup withoutInput;
    withoutInput.initOrder = {"GameManager", "Player", "Clocks"};
    RunFixture f;
    f.Load(withoutInput);
    // Hidden by hand, so that a visible canvas afterwards can only come from EnterState.
    f.hud->_Canvas->SetActive(false);
    f.inputManager->ReturnToPreviousState();
    EXPECT_EQ(f.inputManager->CurrentState(), f.hud.Get());
    EXPECT_TRUE(f.hud->_Canvas->ActiveSelf());
    // Hidden again as a probe: entering the state a second time would show it.
    f.hud->_Canvas->SetActive(false);
    f.inputManager->ReturnToPreviousState();  // still no previous state; already current: nothing
    EXPECT_FALSE(f.hud->_Canvas->ActiveSelf());
    EXPECT_EQ(f.inputManager->PreviousState(), nullptr);
}

TEST(InputStateEggRoller, ShowsItsPanelWhileCurrentAndItsCloseButtonReturnsToTheInGameState) {
    RunFixture f;
    f.Load();
    engine::Scene& s = f.engine.ActiveScene();
    InputStateEggRoller& egg = AddState<InputStateEggRoller>(f, "EggRoller");
    // The references are wired before Init, which hides the canvas and the objects of the three
    // widgets.
    egg._Canvas = &s.CreateObject("EggCanvas");
    egg._ButtonAutoRoll = &s.CreateObject("AutoRoll").AddComponent<engine::Button>();
    egg._ButtonHideRoll = &s.CreateObject("HideRoll").AddComponent<engine::Button>();
    egg._TextRarity = &s.CreateObject("Rarity").AddComponent<engine::Text>();
    egg.Init();
    for (engine::GameObject* o : {egg._Canvas.Get(), &egg._ButtonAutoRoll->gameObject(),
                                  &egg._ButtonHideRoll->gameObject(), &egg._TextRarity->gameObject()})
        EXPECT_FALSE(o->ActiveSelf()) << o->GetName();

    f.inputManager->SetInputState(&egg);
    EXPECT_TRUE(egg._Canvas->ActiveSelf());
    // Switched on by hand, so that the check after closing shows the close hiding it and not
    // Init's earlier work.
    egg._TextRarity->gameObject().SetActive(true);
    egg.CloseEggRoller();
    EXPECT_EQ(f.inputManager->CurrentState(), f.hud.Get());
    EXPECT_FALSE(egg._Canvas->ActiveSelf());
    EXPECT_FALSE(egg._TextRarity->gameObject().ActiveSelf());
    EXPECT_TRUE(f.hud->_Canvas->ActiveSelf());
}

TEST(InputStateUpgrades, PansItsObjectWithTheFirstFingerOnly) {
    RunFixture f;
    f.Load();
    InputStateUpgrades& up = AddState<InputStateUpgrades>(f, "Upgrades");
    up._Canvas = &f.engine.ActiveScene().CreateObject("UpgradesCanvas");
    up.Init();
    EXPECT_FALSE(up._Canvas->ActiveSelf());
    f.inputManager->SetInputState(&up);
    EXPECT_TRUE(up._Canvas->ActiveSelf());

    engine::Input& in = f.runtime.GetInput();
    const float dt = 0.25f;  // each finger pixel moves the object by 0.1 x 0.25
    struct Step {
        const char* what;
        std::function<void()> act;
        glm::vec3 position;
        bool dragging;
    };
    // The steps build on each other: positions are running totals, and a finger stays down until a
    // later step lifts or cancels it. Going from (100, 100) to (200, 140) moves 100 x 0.025 = 2.5
    // and 40 x 0.025 = 1. A finger that becomes first because another lifted does not start a
    // drag; it has to land as the first.
    const Step steps[] = {
        {"finger 0 lands", [&] { in.BeginTouch(0, {100, 100}); }, {0, 0, 0}, true},
        {"right and up", [&] { in.MoveTouch(0, {200, 140}); }, {2.5f, 1.0f, 0}, true},
        {"held still", [] {}, {2.5f, 1.0f, 0}, true},
        {"a second finger", [&] { in.BeginTouch(1, {900, 500}); }, {2.5f, 1.0f, 0}, true},
        {"the second moves", [&] { in.MoveTouch(1, {700, 300}); }, {2.5f, 1.0f, 0}, true},
        {"finger 0 lifts", [&] { in.EndTouch(0); }, {2.5f, 1.0f, 0}, false},
        {"the second, now first, moves", [&] { in.MoveTouch(1, {800, 200}); }, {2.5f, 1.0f, 0}, false},
        {"it lifts", [&] { in.EndTouch(1); }, {2.5f, 1.0f, 0}, false},
        {"a new finger lands", [&] { in.BeginTouch(0, {300, 300}); }, {2.5f, 1.0f, 0}, true},
        {"paused: no move", [&] {
             // With the time scale at 0 the movement is multiplied by zero, but (400, 300) is
             // still remembered as the last touch position.
             f.engine.GetTime().SetTimeScale(0.0f);
             in.MoveTouch(0, {400, 300});
         }, {2.5f, 1.0f, 0}, true},
        {"resumed: from where the finger was seen last", [&] {
             // Measured from (400, 300): -20 x 0.025 = -0.5 and -40 x 0.025 = -1, giving (2, 0).
             // Measured from the landing point (300, 300), x would have jumped to 4.5 instead.
             f.engine.GetTime().SetTimeScale(1.0f);
             in.MoveTouch(0, {380, 260});
         }, {2.0f, 0.0f, 0}, true},
        {"cancelled", [&] { in.CancelTouch(0); }, {2.0f, 0.0f, 0}, false},
    };
    for (const Step& step : steps) {
        step.act();
        // One frame per step, so the state sees each touch change on its own.
        f.Frames(1, dt);
        const glm::vec3 p = up.transform().Position();
        EXPECT_FLOAT_EQ(p.x, step.position.x) << step.what;
        EXPECT_FLOAT_EQ(p.y, step.position.y) << step.what;
        EXPECT_EQ(p.z, 0.0f) << step.what;
        EXPECT_EQ(up.IsDragging(), step.dragging) << step.what;
    }
    // Cancelling ends the drag but keeps the last position seen.
    EXPECT_EQ(up.LastTouchPosition(), glm::vec2(380, 260));

    up.PressButtonExit();
    EXPECT_EQ(f.inputManager->CurrentState(), f.hud.Get());
    EXPECT_FALSE(up._Canvas->ActiveSelf());
}
