/*
 * Feeds hand-made SDL events into the engine's input and checks the state reported after the next
 * BeginFrame. Events only queue changes, so each check follows a frame step. SDL places the origin
 * at the top left, and fingers arrive as fractions of the window, while the engine reports pixels
 * with y up; the fixture's 800 by 600 screen size is what both conversions use. No window is
 * opened and no real device is needed.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "input/InputSdl.h"

using namespace engine;

namespace {

// x and y are fractions of the window from 0 to 1, with y down, unlike the mouse events, which
// carry pixels.
SDL_Event Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A which of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks an event that SDL derived
// from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

struct SdlInput : ::testing::Test {
    SdlInput() { input.SetScreenSize(800, 600); }
    void Feed(const SDL_Event& e) { FeedSdlEvent(input, &e); }
    Input input;
};

}  // namespace

TEST_F(SdlInput, FingersBecomeTouchesInPixelsWithYUp) {
    // 0.25 * 800 = 200 across and 600 - 0.25 * 600 = 450 up. SDL's finger id 77 is not passed on;
    // the engine hands out its own small ids from 0.
    Feed(Finger(SDL_FINGERDOWN, 1, 77, 0.25f, 0.25f));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(200, 450));
    Feed(Finger(SDL_FINGERMOTION, 1, 77, 0.5f, 1.0f));
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(400, 0));
    // Measured from the last reported position: 400 - 200 across and 0 - 450 up.
    EXPECT_EQ(input.GetTouch(0).delta, glm::vec2(200, -450));
    Feed(Finger(SDL_FINGERUP, 1, 77, 0.5f, 1.0f));
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInput, TheLeftMouseButtonIsOneTouchAndNothingCountsTwice) {
    // Touches SDL makes up from the mouse, and mouse events it makes up from touches, are ignored.
    Feed(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
    input.BeginFrame();
    // All three events are dropped: two are synthetic, and the right button does not make a touch.
    EXPECT_EQ(input.TouchCount(), 0);

    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    // The mouse's y is flipped by the screen height: 600 - 50 = 550.
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(100, 550));
    EXPECT_TRUE(input.PointerWentDown());

    Feed(MouseMotion(120, 60));
    // If this synthetic motion got through, the touch would jump to (1, 599) instead of staying at
    // (120, 540).
    Feed(MouseMotion(1, 1, SDL_TOUCH_MOUSEID));
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(120, 540));

    Feed(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 60));
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.PointerCameUp());

    Feed(MouseMotion(300, 100));  // hovering
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
    // With no button down, motion makes no touch but still moves the pointer.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(300, 500));
}

TEST_F(SdlInput, TheMouseTakesTheNextFreeFingerIdWhileRealFingersAreDown) {
    Feed(Finger(SDL_FINGERDOWN, 1, 5, 0.1f, 0.1f));
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
}

TEST_F(SdlInput, KeysIgnoreRepeatsAndLosingFocusLetsGoOfEverything) {
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    // Never gets a key-up event in this test, so its release further down can come only from the
    // loss of focus.
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q));  // not a game key
    Feed(Finger(SDL_FINGERDOWN, 1, 5, 0.1f, 0.1f));
    input.BeginFrame();
    EXPECT_TRUE(input.KeyPressed(Key::Space));
    EXPECT_TRUE(input.KeyHeld(Key::Up));
    Feed(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
    // Arrives after the key-up in the same frame. Taken as a new press it would leave Space held
    // two frames later.
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1));  // a repeat: no new press
    input.BeginFrame();
    EXPECT_TRUE(input.KeyReleased(Key::Space));
    input.BeginFrame();
    EXPECT_FALSE(input.KeyHeld(Key::Space));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Key and finger releases that happen while another window has focus may not be delivered, so
    // input lets go of everything itself.
    Feed(focus);
    input.BeginFrame();
    EXPECT_TRUE(input.KeyReleased(Key::Up));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Cancelled);
    Feed(Finger(SDL_FINGERUP, 1, 5, 0.1f, 0.1f));  // its finger is forgotten
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
    // A null event must be accepted without harm.
    FeedSdlEvent(input, nullptr);
}
