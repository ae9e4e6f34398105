/*
 * Translates SDL events into the gathering calls of Input. Fingers and the left mouse button share
 * one route through the PlatformTouch calls, with the mouse as finger 0 of its own device, so both
 * get their ids the same way. Positions are converted on arrival with the screen size Input holds,
 * so that size must be current before events are fed. Nothing is remembered here between events.
 */
#include "input/InputSdl.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <limits>

#include "engine/input/Input.h"

namespace engine {

namespace {

// The device under which the mouse's left button is kept as a touch.
constexpr std::int64_t kMouseDevice = std::numeric_limits<std::int64_t>::min();

// Scancodes name physical keys, so WASD keeps its place on any keyboard layout. On false, key is
// left unset and must not be read.
bool KeyOf(SDL_Scancode code, Key& key) {
    switch (code) {
        case SDL_SCANCODE_W:
            key = Key::W;
            return true;
        case SDL_SCANCODE_A:
            key = Key::A;
            return true;
        case SDL_SCANCODE_S:
            key = Key::S;
            return true;
        case SDL_SCANCODE_D:
            key = Key::D;
            return true;
        case SDL_SCANCODE_UP:
            key = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            key = Key::Down;
            return true;
        case SDL_SCANCODE_LEFT:
            key = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            key = Key::Right;
            return true;
        case SDL_SCANCODE_SPACE:
            key = Key::Space;
            return true;
        case SDL_SCANCODE_ESCAPE:
            key = Key::Escape;
            return true;
        default:
            return false;
    }
}

// Mouse coordinates are in window points with y down; the screen is in drawable pixels, y up.
glm::vec2 MouseToScreen(const Input& input, std::uint32_t windowId, int x, int y) {
    // The scale stays 1 when the window is gone or reports a zero size, which also avoids dividing
    // by zero.
    float sx = 1.0f;
    float sy = 1.0f;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
            sx = static_cast<float>(dw) / static_cast<float>(ww);
            sy = static_cast<float>(dh) / static_cast<float>(wh);
        }
    }
    // With an 800x450 window, a 1600x900 drawable and a screen height of 900, point (100, 50)
    // becomes (200, 800).
    return {static_cast<float>(x) * sx,
            static_cast<float>(input.ScreenHeight()) - static_cast<float>(y) * sy};
}

// On a 1280x720 screen, (0.25, 0.1) becomes (320, 648).
glm::vec2 FingerToScreen(const Input& input, float x, float y) {
    return {x * static_cast<float>(input.ScreenWidth()),
            (1.0f - y) * static_cast<float>(input.ScreenHeight())};
}

}  // namespace

void FeedSdlEvent(Input& input, const void* sdlEvent) {
    if (!sdlEvent) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse
            const glm::vec2 p = FingerToScreen(input, e.tfinger.x, e.tfinger.y);
            const std::int64_t device = e.tfinger.touchId;
            const std::int64_t finger = e.tfinger.fingerId;
            if (e.type == SDL_FINGERDOWN) {
                input.PlatformTouchDown(device, finger, p);
            } else if (e.type == SDL_FINGERMOTION) {
                input.PlatformTouchMove(device, finger, p);
            } else {
                input.PlatformTouchUp(device, finger, p);
            }
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            const glm::vec2 p = MouseToScreen(input, e.button.windowID, e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                input.PlatformTouchDown(kMouseDevice, 0, p);
            } else {
                input.PlatformTouchUp(kMouseDevice, 0, p);
                // Set even when the release itself is ignored, as happens after a focus loss has
                // cancelled the press.
                input.SetPointerPosition(p);
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            const glm::vec2 p = MouseToScreen(input, e.motion.windowID, e.motion.x, e.motion.y);
            // Does nothing unless the left button is down, so plain hovering changes only the
            // hover position.
            input.PlatformTouchMove(kMouseDevice, 0, p);
            input.SetPointerPosition(p);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            // Repeats must be dropped here: after a focus loss has released every key, a repeat
            // from a key still held would count as a new press.
            if (e.key.repeat || !KeyOf(e.key.keysym.scancode, key)) return;
            if (e.type == SDL_KEYDOWN) {
                input.PressKey(key);
            } else {
                input.ReleaseKey(key);
            }
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The lift or key release may go to another window, which would leave touches and
                // keys stuck down. Both calls only queue changes, so the game sees them from the
                // next BeginFrame.
                input.CancelAllTouches();
                input.ReleaseAllKeys();
            }
            return;
        default:
            return;
    }
}

}  // namespace engine
