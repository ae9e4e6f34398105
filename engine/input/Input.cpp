/*
 * Collects finger and key changes as they arrive, then lets BeginFrame release them in steps a
 * frame can show. The gathering calls edit only the contacts, the key queues and the platform
 * finger map; the touch, pointer and key getters read what BeginFrame last built, so a change
 * stays invisible until then. BeginFrame drops the contacts it finished last time, reports the
 * rest, advances the keys and ends with UpdatePointer, which depends on the reported flags just
 * set.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Keeps NaN and infinity out of the contacts: NaN differs even from itself, so BeginFrame would
// report such a touch as Moved on every frame.
bool Finite(glm::vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
}  // namespace

const Touch& Input::GetTouch(int index) const {
    static const Touch kNone{};
    if (index < 0 || index >= TouchCount()) return kNone;
    return _touches[static_cast<std::size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : _touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::SetScreenSize(int width, int height) {
    _screenWidth = std::max(width, 1);
    _screenHeight = std::max(height, 1);
}

const Input::KeyInfo& Input::KeyState(Key key) const {
    const int i = static_cast<int>(key);
    if (i < 0 || i >= static_cast<int>(Key::Count)) {
        static const KeyInfo kNone{};
        return kNone;
    }
    return _keys[i];
}

// ---------------------------------------------------------------------------------------
// Gathering

Input::Contact* Input::LiveContact(int fingerId) {
    // BeginTouch refuses a second live contact for a finger, so at most one matches. Older
    // contacts with the same id may still await the report of their end and are passed over.
    for (auto it = _contacts.rbegin(); it != _contacts.rend(); ++it)
        if (it->fingerId == fingerId && it->end == End::None) return &*it;
    return nullptr;
}

void Input::BeginTouch(int fingerId, glm::vec2 position) {
    if (!Finite(position) || LiveContact(fingerId)) return;
    Contact c;
    c.serial = _nextSerial++;
    c.fingerId = fingerId;
    c.downPosition = position;
    c.position = position;
    c.reported = position;
    _contacts.push_back(c);
}

void Input::MoveTouch(int fingerId, glm::vec2 position) {
    if (!Finite(position)) return;
    if (Contact* c = LiveContact(fingerId)) c->position = position;
}

void Input::EndTouch(int fingerId, glm::vec2 position) {
    Contact* c = LiveContact(fingerId);
    if (!c) return;
    // A bad position is dropped but the touch still ends, at its last good position; otherwise the
    // finger would stay down.
    if (Finite(position)) c->position = position;
    c->end = End::Ended;
}

void Input::EndTouch(int fingerId) {
    if (Contact* c = LiveContact(fingerId)) c->end = End::Ended;
}

void Input::CancelTouch(int fingerId) {
    if (Contact* c = LiveContact(fingerId)) c->end = End::Cancelled;
}

void Input::CancelAllTouches() {
    for (Contact& c : _contacts)
        if (c.end == End::None) c.end = End::Cancelled;
    // With the map empty, later moves and lifts of these fingers do nothing, and the same device
    // and finger can go down again as a new touch.
    _platformFingers.clear();
}

void Input::PressKey(Key key) {
    const int i = static_cast<int>(key);
    // Ignoring a press of a key already down keeps the queue alternating between presses and
    // releases.
    if (i < 0 || i >= static_cast<int>(Key::Count) || _keys[i].down) return;
    _keys[i].down = true;
    _keys[i].queue.push_back(true);
}

void Input::ReleaseKey(Key key) {
    const int i = static_cast<int>(key);
    if (i < 0 || i >= static_cast<int>(Key::Count) || !_keys[i].down) return;
    _keys[i].down = false;
    _keys[i].queue.push_back(false);
}

void Input::ReleaseAllKeys() {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) ReleaseKey(static_cast<Key>(i));
}

int Input::FreeFingerId() const {
    for (int id = 0;; ++id) {
        // A lifted finger keeps its id until its end is reported. With no other touches, two quick
        // taps between frames get ids 0 and 1, so neither waits for the other.
        const bool used = std::any_of(_contacts.begin(), _contacts.end(),
                                      [id](const Contact& c) { return c.fingerId == id && !c.finished; });
        if (!used) return id;
    }
}

int Input::PlatformTouchDown(std::int64_t device, std::int64_t finger, glm::vec2 position) {
    const auto key = std::make_pair(device, finger);
    if (!Finite(position) || _platformFingers.count(key)) return -1;
    const int id = FreeFingerId();
    _platformFingers[key] = id;
    BeginTouch(id, position);
    return id;
}

void Input::PlatformTouchMove(std::int64_t device, std::int64_t finger, glm::vec2 position) {
    auto it = _platformFingers.find(std::make_pair(device, finger));
    if (it != _platformFingers.end()) MoveTouch(it->second, position);
}

void Input::PlatformTouchUp(std::int64_t device, std::int64_t finger, glm::vec2 position) {
    auto it = _platformFingers.find(std::make_pair(device, finger));
    if (it == _platformFingers.end()) return;
    EndTouch(it->second, position);
    _platformFingers.erase(it);
}

// ---------------------------------------------------------------------------------------
// The frame's report

void Input::BeginFrame() {
    ++_frame;
    // Finished contacts are kept until now because UpdatePointer needs them on the frame their end
    // is reported.
    std::erase_if(_contacts, [](const Contact& c) { return c.finished; });

    _touches.clear();
    std::vector<int> reportedIds;
    for (Contact& c : _contacts) {
        c.reportedNow = false;
        if (std::find(reportedIds.begin(), reportedIds.end(), c.fingerId) != reportedIds.end()) continue;
        reportedIds.push_back(c.fingerId);
        Touch t;
        t.fingerId = c.fingerId;
        // Tested before the end so a quick tap shows both. Down at (10, 10), moved to (14, 10) and
        // lifted before this frame: Began at (10, 10) now, Ended at (14, 10) with delta (4, 0)
        // next frame.
        if (!c.begunReported) {
            t.phase = TouchPhase::Began;
            t.position = c.downPosition;
            c.begunReported = true;
        } else if (c.end != End::None) {
            t.phase = c.end == End::Ended ? TouchPhase::Ended : TouchPhase::Cancelled;
            t.position = c.position;
            t.delta = c.position - c.reported;
            c.finished = true;
        } else if (c.position != c.reported) {
            t.phase = TouchPhase::Moved;
            t.position = c.position;
            t.delta = c.position - c.reported;
        } else {
            t.phase = TouchPhase::Stationary;
            t.position = c.position;
        }
        c.reported = t.position;
        c.reportedNow = true;
        c.reportedPhase = t.phase;
        _touches.push_back(t);
    }

    for (KeyInfo& k : _keys) {
        k.pressed = false;
        k.released = false;
        if (k.queue.empty()) continue;
        // Takes one change only: a queued press and release gives pressed and held now, then
        // released and not held next frame.
        const bool down = k.queue.front();
        k.queue.pop_front();
        k.held = down;
        (down ? k.pressed : k.released) = true;
    }

    UpdatePointer();
}

void Input::UpdatePointer() {
    _pointerWentDown = false;
    _pointerCameUp = false;
    if (_pointerSerial == 0) {
        _pointerFingerId = -1;
        _pointerHeld = false;
        for (const Contact& c : _contacts) {
            // Only a touch reported as Began on this frame qualifies, so a finger already down is
            // not promoted when the primary one lifts.
            if (!c.reportedNow || c.reportedPhase != TouchPhase::Began) continue;
            _pointerSerial = c.serial;
            _pointerFingerId = c.fingerId;
            _pointerWentDown = true;
            break;
        }
    }
    // Matched by serial because finger ids are reused. Serials start at 1, so 0 finds nothing and
    // the hover position is used.
    const auto it = std::find_if(_contacts.begin(), _contacts.end(),
                                 [this](const Contact& c) { return c.serial == _pointerSerial; });
    if (it == _contacts.end()) {
        _pointerSerial = 0;
        _pointerHeld = false;
        _pointerPosition = _hoverPosition;
        return;
    }
    _pointerPosition = it->reported;
    if (it->finished) {
        _pointerCameUp = true;
        _pointerHeld = false;
        _pointerSerial = 0;
        _hoverPosition = _pointerPosition;
    } else {
        _pointerHeld = true;
    }
}

Input& Input::Of(Engine& engine) {
    if (auto* input = engine.Find<Input>()) return *input;
    return engine.Provide(std::make_unique<Input>());
}

}  // namespace engine
