#pragma once
// This frame's input: touches, the primary pointer, keys and the screen size.
//
// Platform events (or a test's script) arrive between frames and are gathered; at the start of
// each frame BeginFrame (the runtime's first input hook) turns them into this frame's report,
// which stays the same for the whole frame.
//
// Touches:
// - Positions are in pixels with y up (origin at the bottom-left of the screen).
// - Each touch is reported with at most one phase per frame: Began on the first frame, then
//   Moved (its position differs from the last report) or Stationary, and finally Ended or
//   Cancelled, after which it is gone. A touch that begins and ends between two frames is
//   reported Began on one frame and Ended on the next, so no tap is lost.
// - Began reports the position where the finger went down; movement made before that first
//   report is reported as Moved on the next frame. delta is the position minus the position
//   of the previous report (zero on Began).
// - Touches are listed in the order they began. A finger id is reported at most once per frame:
//   when a finger lifts and lands again between two frames, the new touch waits until the old
//   one's end has been reported.
// - On a desktop the left mouse button is one touch; real touch screens work as they are. Both
//   get the smallest finger id not in use (so the mouse is finger 0 unless real fingers are down).
//
// Primary pointer: the first touch that begins while no touch is primary. It went down on the
// frame its touch began, came up on the frame its touch ended or was cancelled, and is held in
// between (not on the frame it came up). A second finger does not take over while the first is
// down. With nothing held, its position is the last hover position of the mouse (or the last
// position of the last primary touch).
//
// Keys: held, pressed this frame, released this frame. Like touches, a key reports at most one
// change per frame, so a press and release between two frames is reported over two frames.

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <map>
#include <utility>
#include <vector>

namespace engine {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};  // pixels, y up
    glm::vec2 delta{0.0f};     // since the previous report of this touch
};

enum class Key { W, A, S, D, Up, Down, Left, Right, Space, Escape, Count };

class Input {
public:
    Input() = default;

    // The engine's input (the runtime provides it; an engine without one gets one here).
    static Input& Of(Engine& engine);

    // --- This frame's report --------------------------------------------------------------
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // The touch at index (0 <= index < TouchCount()); a default touch otherwise.
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return _touches; }
    // This frame's report of a finger, or null.
    const Touch* FindTouch(int fingerId) const;

    bool PointerWentDown() const { return _pointerWentDown; }
    bool PointerCameUp() const { return _pointerCameUp; }
    bool PointerHeld() const { return _pointerHeld; }
    glm::vec2 PointerPosition() const { return _pointerPosition; }
    // The finger id of the primary pointer's touch; -1 when nothing is held or came up.
    int PointerFingerId() const { return _pointerFingerId; }

    bool KeyHeld(Key key) const { return KeyState(key).held; }
    bool KeyPressed(Key key) const { return KeyState(key).pressed; }
    bool KeyReleased(Key key) const { return KeyState(key).released; }

    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    // Sizes below 1 pixel count as 1.
    void SetScreenSize(int width, int height);

    // Frames reported so far.
    std::uint64_t FrameCount() const { return _frame; }

    // --- Gathering (platform events and test scripts) -------------------------------------
    // A finger goes down, moves, lifts, or is cancelled by the platform. Calls for a finger
    // that is not down (or, for BeginTouch, one that is already down) are ignored.
    void BeginTouch(int fingerId, glm::vec2 position);
    void MoveTouch(int fingerId, glm::vec2 position);
    void EndTouch(int fingerId, glm::vec2 position);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);
    // Cancels every touch that is down (the window lost focus, the app went to the background).
    void CancelAllTouches();

    void PressKey(Key key);
    void ReleaseKey(Key key);
    void ReleaseAllKeys();

    // Where the mouse hovers while no button is held.
    void SetPointerPosition(glm::vec2 position) { _hoverPosition = position; }

    // Touches from the platform, identified by their device and finger; each gets the smallest
    // free finger id when it goes down. Returns the finger id (-1 if ignored).
    int PlatformTouchDown(std::int64_t device, std::int64_t finger, glm::vec2 position);
    void PlatformTouchMove(std::int64_t device, std::int64_t finger, glm::vec2 position);
    void PlatformTouchUp(std::int64_t device, std::int64_t finger, glm::vec2 position);
    // The smallest finger id no touch uses now.
    int FreeFingerId() const;

    // Turns what was gathered into this frame's report (the runtime's input hook calls it).
    void BeginFrame();

private:
    enum class End : std::uint8_t { None, Ended, Cancelled };
    // One touch from the moment its finger went down until its end has been reported.
    struct Contact {
        std::uint64_t serial;
        int fingerId;
        glm::vec2 downPosition;
        glm::vec2 position;  // latest
        glm::vec2 reported;  // at the last report
        bool begunReported = false;
        bool finished = false;  // its end was reported this frame; removed on the next
        bool reportedNow = false;
        TouchPhase reportedPhase = TouchPhase::Began;
        End end = End::None;
    };
    struct KeyInfo {
        bool held = false;
        bool pressed = false;
        bool released = false;
        bool down = false;       // the latest gathered state
        std::deque<bool> queue;  // gathered changes not yet reported
    };

    Contact* LiveContact(int fingerId);
    const KeyInfo& KeyState(Key key) const;
    void UpdatePointer();

    std::vector<Touch> _touches;
    std::vector<Contact> _contacts;  // in the order they began
    std::uint64_t _nextSerial = 1;
    std::map<std::pair<std::int64_t, std::int64_t>, int> _platformFingers;

    bool _pointerWentDown = false;
    bool _pointerCameUp = false;
    bool _pointerHeld = false;
    glm::vec2 _pointerPosition{0.0f};
    glm::vec2 _hoverPosition{0.0f};
    int _pointerFingerId = -1;
    std::uint64_t _pointerSerial = 0;  // contact of the primary pointer; 0: none

    KeyInfo _keys[static_cast<int>(Key::Count)];
    int _screenWidth = 1280;
    int _screenHeight = 720;
    std::uint64_t _frame = 0;
};

}  // namespace engine
