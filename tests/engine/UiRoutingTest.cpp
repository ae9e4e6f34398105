/*
 * Checks which widget gets a touch or a shortcut key when several overlap, and when a touch turns
 * into a click. Each button's listener records its name, so a test sends input through the
 * fixture, runs frames and compares one string of names with the clicks it expects, in order. That
 * string grows over the whole test, so a later check also repeats the earlier clicks. Points are
 * offsets from the middle of the canvas, in the same units as the button sizes, so the reach of a
 * button can be worked out from its size and offset. The last test builds its own runtime instead,
 * because there the first canvas has to appear during a step.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"

using namespace engine;
using enginetest::RecordingPainter;
using enginetest::UiFixture;

namespace {

// A canvas with buttons that count their clicks.
struct Routing : UiFixture {
    // The base fixture is complete before this initialiser runs, so the canvas can already be made
    // in its engine.
    Routing() : canvas(MakeCanvas()) {}

    // The offset is measured from the middle of the parent, because the anchor is (0.5, 0.5). A
    // button made later under the same parent draws over the earlier ones, so the order of calls
    // in a test decides which one is on top.
    Button& MakeButton(GameObject& parent, const char* name, glm::vec2 size, glm::vec2 offset = {0, 0}) {
        GameObject& o = Element(parent, name, {0.5f, 0.5f}, size, offset);
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        // The listener holds this fixture and the object by reference, so a Routing must stay
        // where it was built while clicks can arrive. The name is read at click time.
        b.OnClick.AddListener([this, &o] { clicks.push_back(o.GetName()); });
        return b;
    }
    // Joins the names with single spaces and no leading one, so no clicks give an empty string and
    // two give "Above Child".
    std::string Clicks() const {
        std::string out;
        for (const auto& c : clicks) out += (out.empty() ? "" : " ") + c;
        return out;
    }

    GameObject& canvas;
    std::vector<std::string> clicks;
    // The point where a button with no offset has its middle; with a width of 100 such a button
    // spans x from 590 to 690.
    const glm::vec2 centre{640, 360};
};

}  // namespace

// Below spans 300 units and Above the middle 100 of them, while Child sits 120 to the right of the
// centre, inside Below but clear of Above. Three taps along one line therefore meet three
// different widgets.
TEST(UiRouting, TheTopmostWidgetUnderAPressTakesIt) {
    Routing f;
    Button& below = f.MakeButton(f.canvas, "Below", {300, 300});
    Button& above = f.MakeButton(f.canvas, "Above", {100, 100});  // a later sibling draws on top
    Button& child = f.MakeButton(below.gameObject(), "Child", {40, 40}, {120, 0});  // drawn after Below only

    f.Tap(f.centre);
    EXPECT_EQ(f.Clicks(), "Above");
    f.Tap(f.centre + glm::vec2(120, 0));
    EXPECT_EQ(f.Clicks(), "Above Child");
    // 120 left of the centre is within Below's half width of 150 but beyond Above's 50, and Child
    // lies on the other side.
    f.Tap(f.centre + glm::vec2(-120, 0));
    EXPECT_EQ(f.Clicks(), "Above Child Below");
    f.Tap({10, 10});  // nothing there
    EXPECT_EQ(f.Clicks(), "Above Child Below");
    EXPECT_EQ(f.ui.WidgetAt(f.centre), &above);
    (void)child;
}

// Three ways of switching off are covered: the button's object, the button component alone, and
// the whole canvas. In the first two the tap falls through to Below, so the list gains a name;
// with the canvas off it stays as it was.
TEST(UiRouting, HiddenAndDisabledWidgetsAreIgnored) {
    Routing f;
    f.MakeButton(f.canvas, "Below", {300, 300});
    Button& above = f.MakeButton(f.canvas, "Above", {100, 100});
    above.gameObject().SetActive(false);
    f.Tap(f.centre);
    EXPECT_EQ(f.Clicks(), "Below");
    above.gameObject().SetActive(true);
    // Only the button component is off here; its object and image stay active, and the image alone
    // does not hold the tap back.
    above.SetEnabled(false);
    f.Tap(f.centre);
    EXPECT_EQ(f.Clicks(), "Below Below");
    f.canvas.SetActive(false);
    f.Tap(f.centre);
    EXPECT_EQ(f.Clicks(), "Below Below");
}

TEST(UiRouting, ANonInteractableButtonTakesPressesDoesNothingAndIsDimmed) {
    Routing f;
    f.MakeButton(f.canvas, "Below", {300, 300});
    Button& above = f.MakeButton(f.canvas, "Above", {100, 100});
    // The label hangs under the button, so it shows whether the dimming reaches children as well
    // as the button's own image.
    auto& label = f.Make("Label", &above.transform()).AddComponent<Image>();
    above.SetInteractable(false);
    f.Tap(f.centre);
    EXPECT_EQ(f.Clicks(), "");  // blocked, not passed through
    // A direct call is refused too, so the check does not depend on the touch having been routed.
    above.Click();
    EXPECT_EQ(f.Clicks(), "");

    RecordingPainter p;
    f.ui.Draw(p);
    EXPECT_EQ(p.First(above, "rect"), nullptr);  // the button itself draws nothing
    const auto* face = p.First(*above.gameObject().GetComponent<Image>(), "rect");
    // The pointer is read on the next line, so the test has to stop here if the image drew no
    // rectangle.
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->color, above.DisabledTint());
    EXPECT_EQ(p.First(label, "rect")->color, above.DisabledTint());  // the whole subtree

    above.SetInteractable(true);
    f.Tap(f.centre);
    EXPECT_EQ(f.Clicks(), "Above");
}

// Hud lies 400 left of the centre, while the panel reaches only 200 to each side. A tap on Hud is
// thus outside the panel's rectangle and can be stopped only by its being modal.
TEST(UiRouting, AModalPanelBlocksEverythingDrawnBeneathIt) {
    Routing f;
    f.MakeButton(f.canvas, "Hud", {100, 100}, {-400, 0});
    GameObject& screen = f.Element(f.canvas, "Screen", {0.5f, 0.5f}, {400, 300});
    auto& panel = screen.AddComponent<Panel>();
    panel.SetModal(true);
    // Close is a child of the modal panel and drawn after it, so the panel does not block it.
    f.MakeButton(screen, "Close", {80, 40});
    // A canvas sorted above the screen is not beneath it.
    GameObject& top = f.MakeCanvas("Top");
    // The higher sort order puts this canvas above the modal screen, which leaves Corner open to
    // taps.
    top.GetComponent<Canvas>()->SetSortOrder(5);
    f.MakeButton(top, "Corner", {50, 50}, {-600, 300});

    f.Tap(f.centre + glm::vec2(-400, 0));  // far from the panel, still blocked
    EXPECT_EQ(f.Clicks(), "");
    // The modal panel is reported as the widget at a point it does not cover, so the press has an
    // owner and does not count as empty space.
    EXPECT_EQ(f.ui.WidgetAt(f.centre + glm::vec2(-400, 0)), &panel);
    f.Tap(f.centre);
    f.Tap(f.centre + glm::vec2(-600, 300));
    EXPECT_EQ(f.Clicks(), "Close Corner");

    screen.SetActive(false);
    f.Tap(f.centre + glm::vec2(-400, 0));
    EXPECT_EQ(f.Clicks(), "Close Corner Hud");

    // A plain panel only blocks where it lies.
    screen.SetActive(true);
    panel.SetModal(false);
    f.Tap(f.centre + glm::vec2(-400, 0));
    // 150 to the right is inside the panel's half width of 200 and outside Close's 40. This tap
    // adds nothing, so the two taps together add a single Hud.
    f.Tap(f.centre + glm::vec2(150, 0));  // on the panel, off the button
    EXPECT_EQ(f.Clicks(), "Close Corner Hud Hud");
}

// One touch is followed through its possible ends: slid off and released elsewhere, cancelled, and
// begun and ended between two frames. The pressed state follows the finger while the touch is
// held, but a click also needs the release to happen over the button that took the press.
TEST(UiRouting, AClickNeedsTheReleaseOverTheSameButton) {
    Routing f;
    Button& ok = f.MakeButton(f.canvas, "Ok", {100, 100});
    f.MakeButton(f.canvas, "Other", {100, 100}, {300, 0});

    f.Down(0, f.centre);
    EXPECT_TRUE(ok.IsPressed());
    RecordingPainter p;
    f.ui.Draw(p);
    EXPECT_EQ(p.First(*ok.gameObject().GetComponent<Image>(), "rect")->color, ok.PressedTint());
    f.Move(0, f.centre + glm::vec2(300, 0));  // dragged off onto another button
    EXPECT_FALSE(ok.IsPressed());
    f.Move(0, f.centre + glm::vec2(20, 0));  // and back
    EXPECT_TRUE(ok.IsPressed());
    f.Move(0, f.centre + glm::vec2(300, 0));
    f.Up(0, f.centre + glm::vec2(300, 0));
    EXPECT_EQ(f.Clicks(), "");  // neither the pressed one nor the one released over

    f.Down(0, f.centre);
    // A cancelled touch ends over the button without counting as a release, so the press is
    // dropped and no click follows.
    f.input().CancelTouch(0);
    f.Frames(1);
    EXPECT_EQ(f.Clicks(), "");
    EXPECT_FALSE(ok.IsPressed());

    // Down and up between two frames: one click, on the frame the touch ends.
    f.input().BeginTouch(0, f.centre);
    // Both calls come before the next frame, yet the press still gets a frame of its own: the
    // first frame shows no click, the second shows it, and three more add none.
    f.input().EndTouch(0, f.centre);
    f.Frames(1);
    EXPECT_EQ(f.Clicks(), "");
    f.Frames(1);
    EXPECT_EQ(f.Clicks(), "Ok");
    f.Frames(3);
    EXPECT_EQ(f.Clicks(), "Ok");
}

// Two fingers press two separate buttons and lift in the same frame. Left, held by touch 0, gets
// the click and Right's is dropped, so two handlers cannot both run in one frame.
TEST(UiRouting, AtMostOneClickPerFrame) {
    Routing f;
    f.MakeButton(f.canvas, "Left", {100, 100}, {-200, 0});
    f.MakeButton(f.canvas, "Right", {100, 100}, {200, 0});
    f.input().BeginTouch(0, f.centre + glm::vec2(-200, 0));
    f.input().BeginTouch(1, f.centre + glm::vec2(200, 0));
    f.Frames(1);
    f.input().EndTouch(0, f.centre + glm::vec2(-200, 0));
    f.input().EndTouch(1, f.centre + glm::vec2(200, 0));
    f.Frames(1);
    EXPECT_EQ(f.Clicks(), "Left");
}

TEST(UiRouting, AButtonHiddenOrDestroyedWhilePressedDoesNotClick) {
    Routing f;
    Button& ok = f.MakeButton(f.canvas, "Ok", {100, 100});
    f.Down(0, f.centre);
    ok.gameObject().SetActive(false);
    // The frame run while the button is hidden is what ends the press; showing it again before the
    // release does not bring the press back.
    f.Frames(1);
    ok.gameObject().SetActive(true);
    f.Up(0, f.centre);
    EXPECT_EQ(f.Clicks(), "");
    EXPECT_FALSE(ok.IsPressed());

    f.Down(0, f.centre);
    // The touch is still held when its button goes away, so the release has to cope with a widget
    // that no longer exists. The reference ok must not be used from here on.
    f.engine.Destroy(ok.gameObject());
    f.Frames(1);
    f.Up(0, f.centre);
    EXPECT_EQ(f.Clicks(), "");
}

TEST(UiRouting, HandlersThatOpenAScreenBlockTheNextTouchOfTheSameFrame) {
    Routing f;
    Button& open = f.MakeButton(f.canvas, "Open", {100, 100}, {-200, 0});
    Button& under = f.MakeButton(f.canvas, "Under", {100, 100}, {200, 0});
    // The screen is made after Under and so lies above it. Its 10 by 10 size covers neither
    // button, which leaves only its modal flag to stop the second touch.
    GameObject& screen = f.Element(f.canvas, "Screen", {0.5f, 0.5f}, {10, 10});
    screen.AddComponent<Panel>().SetModal(true);
    screen.SetActive(false);
    // This listener is added next to the recording one from MakeButton, so a click on Open both
    // notes the name and shows the screen.
    open.OnClick.AddListener([&] { screen.SetActive(true); });

    f.input().BeginTouch(0, f.centre + glm::vec2(-200, 0));
    f.Frames(1);
    f.input().EndTouch(0, f.centre + glm::vec2(-200, 0));
    // The end of touch 0 and the start of touch 1 fall in the same frame. The click has to be
    // handled first, so that the new touch is tested against the screen it has just opened.
    f.input().BeginTouch(1, f.centre + glm::vec2(200, 0));
    f.Frames(1);
    EXPECT_EQ(f.Clicks(), "Open");
    EXPECT_FALSE(under.IsPressed());  // the press landed on the screen opened a moment before
}

// The same key is sent three times: to a free button, to one that is not interactable, and to one
// with a modal panel above it. Only the first adds a click.
TEST(UiRouting, ShortcutKeysClickTheTopmostButtonUnlessAModalPanelIsAbove) {
    Routing f;
    Button& jump = f.MakeButton(f.canvas, "Jump", {100, 100}, {500, -250});
    jump.SetShortcut(Key::Space);
    f.input().PressKey(Key::Space);
    f.Frames(1);
    f.input().ReleaseKey(Key::Space);
    f.Frames(1);
    EXPECT_EQ(f.Clicks(), "Jump");

    jump.SetInteractable(false);
    f.input().PressKey(Key::Space);
    f.Frames(2);
    f.input().ReleaseKey(Key::Space);
    f.Frames(1);
    EXPECT_EQ(f.Clicks(), "Jump");
    jump.SetInteractable(true);

    // The menu is a later sibling of Jump and so lies above it. It is far from the button and
    // tiny, which shows that the key is blocked by order and not by overlap.
    GameObject& menu = f.Element(f.canvas, "Menu", {0.5f, 0.5f}, {10, 10});
    menu.AddComponent<Panel>().SetModal(true);
    f.input().PressKey(Key::Space);
    f.Frames(1);
    f.input().ReleaseKey(Key::Space);
    f.Frames(1);
    EXPECT_EQ(f.Clicks(), "Jump");
}

// The probe lies 120 from the centre, inside the half width of 150. At half scale the reach
// shrinks to 75 and the probe misses. Turned by 90 degrees, the button reaches 30 sideways and 150
// up and down, so the hit moves to the point 120 along the other axis.
TEST(UiRouting, ScaleAndRotationChangeWhereAButtonCanBePressed) {
    Routing f;
    Button& wide = f.MakeButton(f.canvas, "Wide", {300, 60});
    const glm::vec2 nearEnd = f.centre + glm::vec2(120, 0);
    EXPECT_EQ(f.ui.WidgetAt(nearEnd), &wide);
    wide.transform().SetLocalScale({0.5f, 0.5f, 1});  // punched small
    EXPECT_EQ(f.ui.WidgetAt(nearEnd), nullptr);
    // With no area left, not even the button's own centre counts as a hit.
    wide.transform().SetLocalScale({0, 0, 1});  // popping in from nothing
    EXPECT_EQ(f.ui.WidgetAt(f.centre), nullptr);
    wide.transform().SetLocalScale({1, 1, 1});
    wide.transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(f.ui.WidgetAt(nearEnd), nullptr);
    EXPECT_EQ(f.ui.WidgetAt(f.centre + glm::vec2(0, 120)), &wide);
}

// Game code can ask who owns a touch: a widget, or nobody when the touch began on empty space. The
// answer lasts through the frame in which the touch ends and is gone one frame later.
TEST(UiRouting, CapturedByTellsWhichTouchesWidgetsTook) {
    Routing f;
    Button& ok = f.MakeButton(f.canvas, "Ok", {100, 100});
    f.input().BeginTouch(0, f.centre);
    f.input().BeginTouch(1, {10, 10});  // empty space: free for a touch look
    f.Frames(1);
    EXPECT_EQ(f.ui.CapturedBy(0), &ok);
    EXPECT_EQ(f.ui.CapturedBy(1), nullptr);
    f.Up(0, f.centre);
    EXPECT_EQ(f.ui.CapturedBy(0), &ok);  // still known on the frame it ends
    f.Frames(1);
    EXPECT_EQ(f.ui.CapturedBy(0), nullptr);
}

TEST(UiRouting, TheInterfaceCanFirstAppearFromInsideAnInputHook) {
    // A platform callback run from an input hook may bring up the first canvas.
    Runtime runtime(enginetest::HeadlessOptions());
    Engine& engine = runtime.GetEngine();
    // Keeps the hook from adding another canvas on the second step.
    bool made = false;
    runtime.AddHook(Runtime::Hook::Input, [&] {
        if (!made) engine.ActiveScene().CreateObject("Canvas").AddComponent<Canvas>();
        made = true;
    });
    // A second hook follows the one that makes the canvas, so the run through the input hooks has
    // to carry on after the interface appeared in the middle of it.
    runtime.AddHook(Runtime::Hook::Input, [] {});
    runtime.Step(0.02f);
    ASSERT_NE(engine.Find<InterfaceSystem>(), nullptr);
    runtime.GetInput().BeginTouch(0, {1, 1});
    runtime.Step(0.02f);  // the input is reported on every frame
    EXPECT_EQ(runtime.GetInput().TouchCount(), 1);
}
