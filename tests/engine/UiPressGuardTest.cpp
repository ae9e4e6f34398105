// The press guard: a press that begins in the first 0.3 s of real time after a scene loaded or a
// screen asked for the guard does nothing on a button or a slider, so a click aimed at what was
// there before never picks what appeared under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"

using namespace engine;
using enginetest::UiFixture;

namespace {

constexpr float kFrame = 0.02f;

// A button at the centre of the screen over a wider one, both counting their clicks; the
// scene "Next" holds the same two.
struct Guard : UiFixture {
    Guard() {
        engine.RegisterScene("Next", [this](Scene&) { Build(); });
        Build();
    }
    void Build() {
        GameObject& canvas = MakeCanvas();
        below = &MakeButton(canvas, "Below", {600, 400});
        button = &MakeButton(canvas, "Button", {200, 100});
    }
    Button& MakeButton(GameObject& parent, const char* name, glm::vec2 size) {
        GameObject& o = Element(parent, name, {0.5f, 0.5f}, size);
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        b.OnClick.AddListener([this, name = std::string(name)] { clicks.push_back(name); });
        return b;
    }
    // Starts the guard the way the row says: a scene load or a screen's call.
    void Start(bool sceneLoad) {
        if (sceneLoad) {
            engine.LoadSceneNow("Next");
        } else {
            ui.GuardPresses();
        }
    }
    // A finger goes down on the frame that is `frame` frames after the guard began.
    void DownOnFrame(int frame, glm::vec2 at) {
        Frames(frame - 1, kFrame);
        input().BeginTouch(0, at);
        Frames(1, kFrame);
    }

    Button* below = nullptr;
    Button* button = nullptr;
    std::vector<std::string> clicks;
    const glm::vec2 centre{640, 360};
};

}  // namespace

TEST(UiPressGuard, APressInTheFirstTenthsOfASecondAfterALoadOrAScreenDoesNothing) {
    struct Row {
        int frame;  // of 0.02 s after the guard began, the press's
        bool clicks;
    };
    // 0.02 s; 0.08 s, the second click of a double click; 0.28 s, still inside; 0.32 s, past it.
    const Row rows[] = {{1, false}, {4, false}, {14, false}, {16, true}};
    for (bool sceneLoad : {true, false}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message()
                         << (sceneLoad ? "scene load" : "screen") << ", frame " << row.frame);
            Guard f;
            f.Start(sceneLoad);
            f.DownOnFrame(row.frame, f.centre);
            EXPECT_EQ(f.button->IsPressed(), row.clicks);  // no pressed tint for a guarded press
            EXPECT_EQ(f.ui.WidgetAt(f.centre), f.button);
            f.input().EndTouch(0, f.centre);
            f.Frames(1, kFrame);
            // A guarded press is still taken by the button under it: nothing beneath clicks.
            EXPECT_EQ(f.clicks, row.clicks ? std::vector<std::string>{"Button"} : std::vector<std::string>{});
        }
    }
}

TEST(UiPressGuard, APressThatBeganInTheGuardClicksNothingWhenItLiftsAfterIt) {
    Guard f;
    f.ui.GuardPresses();
    f.DownOnFrame(10, f.centre);
    f.Frames(20, kFrame);  // held on past the guard
    EXPECT_FALSE(f.ui.PressesGuarded());
    EXPECT_FALSE(f.button->IsPressed());
    f.input().EndTouch(0, f.centre);
    f.Frames(1, kFrame);
    EXPECT_TRUE(f.clicks.empty());

    // The next press counts; a new screen starts the guard over.
    f.Tap(f.centre);
    EXPECT_EQ(f.clicks, (std::vector<std::string>{"Button"}));
    f.ui.GuardPresses();
    f.Tap(f.centre);
    EXPECT_EQ(f.clicks, (std::vector<std::string>{"Button"}));
}

TEST(UiPressGuard, SlidersAreGuardedButTheJoystickAndShortcutKeysAreNot) {
    Guard f;
    GameObject& canvas = f.MakeCanvas("Controls");
    Slider& slider = f.Element(canvas, "Slider", {0.5f, 0.0f}, {400, 40}, {0, 100}).AddComponent<Slider>();
    slider.SetRange(0.0f, 100.0f);
    slider.SetValue(10.0f);
    Joystick& stick = f.Element(canvas, "Stick", {0.0f, 0.0f}, {300, 300}, {40, 40}).AddComponent<Joystick>();
    stick.SetRadius(100.0f);
    f.button->SetShortcut(Key::Space);

    f.ui.GuardPresses();
    const glm::vec2 sliderEnd{640 + 150, 120};
    f.input().BeginTouch(1, sliderEnd);
    f.input().BeginTouch(2, {190, 190});  // the joystick's centre
    f.input().PressKey(Key::Space);
    f.Frames(1, kFrame);
    f.input().MoveTouch(1, sliderEnd + glm::vec2(40, 0));
    f.input().MoveTouch(2, {290, 190});
    f.input().ReleaseKey(Key::Space);
    f.Frames(1, kFrame);

    EXPECT_EQ(slider.Value(), 10.0f);  // neither the press nor its drag moved it
    EXPECT_TRUE(stick.IsDragging());
    EXPECT_GT(stick.Direction().x, 0.9f);
    EXPECT_EQ(f.clicks, (std::vector<std::string>{"Button"}));  // the key
}
