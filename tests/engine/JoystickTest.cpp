/*
 * Drives the on-screen joystick with simulated touches and keys and reads back its direction. For
 * a drag, the direction is the offset of the touch from the base divided by the radius, limited to
 * length 1, with the dead zone and snapping applied to it. Keys take over only while no touch
 * holds the stick. The fixture puts a 300 by 300 area at (50, 50), so its centre is (200, 200),
 * and sets the radius to 100, which makes an offset of 50 read as 0.5.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Panel.h"

using namespace engine;
using enginetest::Near;
using enginetest::UiFixture;

namespace {
// A joystick on the bottom-left of the screen: its area spans (50, 50) to (350, 350).
struct Stick : UiFixture {
    Stick()
        : canvas(MakeCanvas()),
          stick(Element(canvas, "Joystick", {0, 0}, {300, 300}, {50, 50}).AddComponent<Joystick>()) {
        stick.SetRadius(100);
    }
    glm::vec2 Axes() const { return stick.Direction(); }
    // Keys pressed here stay down after the call, so later calls add to them until a test releases
    // them.
    void Keys(std::initializer_list<Key> down) {
        for (Key k : down) input().PressKey(k);
        Frames(1);
    }
    // Must be declared before stick, whose initialiser builds the joystick's element on this
    // canvas.
    GameObject& canvas;
    Joystick& stick;
    const glm::vec2 centre{200, 200};
};
}  // namespace

TEST(JoystickDrag, TheKnobFollowsTheTouchWithinItsRadius) {
    Stick f;
    f.Down(0, f.centre + glm::vec2(50, 0));
    EXPECT_TRUE(f.stick.IsDragging());
    EXPECT_TRUE(Near(f.Axes(), {0.5f, 0}));
    f.Move(0, f.centre + glm::vec2(0, -300));  // past the radius (and out of the area): length 1
    EXPECT_TRUE(Near(f.Axes(), {0, -1}));
    // The offset is 500 long, so it is scaled down to length 1 with its direction kept: 300 / 500
    // and 400 / 500.
    f.Move(0, f.centre + glm::vec2(300, 400));
    EXPECT_TRUE(Near(f.Axes(), {0.6f, 0.8f}));
    f.Frames(3);  // held still
    EXPECT_TRUE(Near(f.Axes(), {0.6f, 0.8f}));
    f.Up(0, f.centre + glm::vec2(300, 400));
    EXPECT_FALSE(f.stick.IsDragging());
    EXPECT_EQ(f.Axes(), glm::vec2(0));
}

TEST(JoystickDrag, DeadZoneAndSnapping) {
    Stick f;
    f.stick.SetDeadZone(0.2f);
    f.Down(0, f.centre + glm::vec2(10, 10));
    // (10, 10) over 100 has length 0.14, inside the dead zone of 0.2.
    EXPECT_EQ(f.Axes(), glm::vec2(0));
    f.Move(0, f.centre + glm::vec2(-30, 0));
    // Past the dead zone the value is not rescaled: 30 / 100 stays 0.3.
    EXPECT_TRUE(Near(f.Axes(), {-0.3f, 0}));
    f.Up(0, f.centre);

    f.stick.SetSnap(true, true);
    struct Case {
        glm::vec2 offset;
        glm::vec2 axes;
    };
    // Snapping gives each axis -1, 0 or 1 by angle: (100, 30) is near enough to horizontal to drop
    // y, (-60, 50) is close to a diagonal and keeps both. (5, 5) is still within the dead zone.
    const Case cases[] = {{{100, 30}, {1, 0}},
                          {{100, 100}, {1, 1}},
                          {{-20, -90}, {0, -1}},
                          {{-60, 50}, {-1, 1}},
                          {{5, 5}, {0, 0}}};
    for (const Case& c : cases) {
        f.Down(0, f.centre + c.offset);
        EXPECT_EQ(f.Axes(), c.axes) << c.offset.x << ", " << c.offset.y;
        f.Up(0, f.centre);
    }
}

TEST(JoystickDrag, OnlyAPressInsideItsAreaCapturesItAndASecondFingerDoesNotSteal) {
    Stick f;
    f.Down(0, {400, 200});  // outside the area
    // Sliding into the area with a finger that landed outside does not start a drag.
    f.Move(0, f.centre);
    EXPECT_FALSE(f.stick.IsDragging());
    f.Up(0, f.centre);

    f.Down(0, f.centre + glm::vec2(0, 50));
    f.Down(1, f.centre + glm::vec2(-50, 0));
    f.Move(1, f.centre + glm::vec2(-100, 0));
    EXPECT_TRUE(Near(f.Axes(), {0, 0.5f}));
    f.Up(1, f.centre);
    EXPECT_TRUE(f.stick.IsDragging());  // the first finger still holds it
    // Goes straight to the input, where it is only queued, so a frame has to run before the
    // joystick sees it.
    f.input().CancelTouch(0);
    f.Frames(1);
    EXPECT_FALSE(f.stick.IsDragging());
    EXPECT_EQ(f.Axes(), glm::vec2(0));
}

TEST(JoystickDrag, FloatingBaseStartsWhereThePressLands) {
    Stick f;
    f.stick.SetMode(JoystickMode::Floating);
    const glm::vec2 press = f.centre + glm::vec2(100, 100);
    f.Down(0, press);
    EXPECT_EQ(f.Axes(), glm::vec2(0));
    f.Move(0, press + glm::vec2(50, 0));
    EXPECT_TRUE(Near(f.Axes(), {0.5f, 0}));
    f.Up(0, press);
    f.stick.SetMode(JoystickMode::Fixed);
    f.Down(0, press);
    // The same press read as zero when floating. Measured from the fixed centre it is 141 away and
    // is cut to length 1.
    EXPECT_TRUE(Near(f.Axes(), {0.70710677f, 0.70710677f}));  // the base is back at the centre
}

TEST(JoystickDrag, ItsObjectsScaleSetsTheRadiusOnScreen) {
    Stick f;
    // The area doubles to 600, putting the centre at 50 + 300, and the radius becomes 200, so 100
    // to the right reads as 0.5.
    f.stick.transform().SetLocalScale({2, 2, 1});  // about the bottom-left pivot: centre at (350, 350)
    f.Down(0, {450, 350});
    EXPECT_TRUE(Near(f.Axes(), {0.5f, 0}));
}

TEST(JoystickDrag, HidingItWhileDraggedRecentresIt) {
    Stick f;
    f.Down(0, f.centre + glm::vec2(80, 0));
    f.stick.gameObject().SetActive(false);
    // Checked before any frame runs: disabling the object resets the direction at once.
    EXPECT_EQ(f.Axes(), glm::vec2(0));
    f.Frames(1);
    f.stick.gameObject().SetActive(true);
    // The finger has been down all along, but showing the joystick again does not resume the drag;
    // it needs a new press.
    f.Move(0, f.centre + glm::vec2(90, 0));
    EXPECT_FALSE(f.stick.IsDragging());
    EXPECT_EQ(f.Axes(), glm::vec2(0));
}

TEST(JoystickKeys, WasdAndArrowsDriveItWhenNoTouchDoes) {
    Stick f;
    f.Keys({Key::W, Key::D});
    // Keys set each axis separately, so a diagonal is (1, 1) and not cut to length 1 as a drag is.
    EXPECT_EQ(f.Axes(), glm::vec2(1, 1));
    f.input().ReleaseKey(Key::D);
    f.Keys({Key::Left});
    EXPECT_EQ(f.Axes(), glm::vec2(-1, 1));
    // W and Left are still down. S and Down together count once, otherwise they would outweigh W.
    f.Keys({Key::Right, Key::S, Key::Down});  // opposite keys cancel out
    EXPECT_EQ(f.Axes(), glm::vec2(0, 0));

    f.Down(0, f.centre + glm::vec2(0, -50));  // a touch wins over the keys
    EXPECT_TRUE(Near(f.Axes(), {0, -0.5f}));
    f.Up(0, f.centre);
    EXPECT_EQ(f.Axes(), glm::vec2(0, 0));
    f.input().ReleaseAllKeys();
    // Stays held to the end of the test, so each zero below comes from the setting just changed
    // and not from a released key.
    f.Keys({Key::Up});
    EXPECT_EQ(f.Axes(), glm::vec2(0, 1));

    f.stick.SetUseKeys(false);
    f.Frames(1);
    EXPECT_EQ(f.Axes(), glm::vec2(0, 0));
    f.stick.SetUseKeys(true);
    f.stick.SetInteractable(false);
    f.Frames(1);
    EXPECT_EQ(f.Axes(), glm::vec2(0, 0));
    f.stick.SetInteractable(true);

    GameObject& menu = f.Element(f.canvas, "Menu", {0.5f, 0.5f}, {10, 10});
    // The open modal panel blocks the keys although the joystick itself is still interactable;
    // once it is hidden, the held key works again.
    menu.AddComponent<Panel>().SetModal(true);
    f.Frames(1);
    EXPECT_EQ(f.Axes(), glm::vec2(0, 0));  // a screen open above it
    menu.SetActive(false);
    f.Frames(1);
    EXPECT_EQ(f.Axes(), glm::vec2(0, 1));
}

TEST(JoystickKeys, AJoystickOutsideAnyCanvasStillTakesKeys) {
    UiFixture f;
    // Has no canvas above it, so the check for a screen open over the joystick must cope with
    // finding none.
    auto& stick = f.Make("Bare").AddComponent<Joystick>();
    f.input().PressKey(Key::A);
    f.Frames(1);
    EXPECT_EQ(stick.Direction(), glm::vec2(-1, 0));
}
