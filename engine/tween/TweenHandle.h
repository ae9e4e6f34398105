#pragma once
// A handle to one tween: a small value that names the tween by id. Copy it freely. Once the
// tween has ended (completed, killed, or its target destroyed), every call on the handle does
// nothing and the queries answer false. A default-made handle names no tween.
//
// The setters return the handle, so a tween is set up in one expression:
//   TweenSystem::Of(engine).LocalScale(t, glm::vec3(1.0f), 1.0f).SetEase(Ease::Linear).SetLink(obj);
// A handle must not be used after its engine is gone.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class Lifetime;
class TweenSystem;

// How a tween with several loops runs each loop after the first: from the start again, or
// back and forth (every second loop runs from the end to the start).
enum class LoopType { Restart, Yoyo };

class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle SetEase(Ease ease) const;
    // count loops (1: play once; -1, or any negative count: loop until killed).
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    // Relative: the end is the start value plus the given end value.
    TweenHandle SetRelative(bool relative = true) const;
    // Real time: runs on unscaled frame time, so it also runs while the time scale is 0.
    TweenHandle SetRealTime(bool realTime = true) const;
    // The tween ends, without completing, when this object is destroyed. Deactivating the
    // object does not stop it.
    TweenHandle SetLink(GameObject& object) const;
    // An id for Kill(target, id) and KillById.
    TweenHandle SetId(std::string_view id) const;
    // The target that Kill(target) and RewindAll(target) look for. For a value tween (Float,
    // Vector3, Color) it is also the owner of the getter and setter: once it is destroyed the
    // tween ends without another call to them. A placement tween keeps its placement's object as
    // its guard; SetTarget only changes what it is found by.
    TweenHandle SetTarget(const Lifetime& target) const;
    // Waits this many seconds (of the tween's clock) before it starts; its start value is then
    // read when the wait ends. Only takes effect before the tween has run.
    TweenHandle SetDelay(float seconds) const;
    // Called once, during the tween update, after the final value has been written. Not called
    // when the tween is killed or its target is destroyed.
    TweenHandle OnComplete(std::function<void()> callback) const;

    // Ends the tween; with complete, it first jumps to its end and runs its completion callback.
    void Kill(bool complete = false) const;
    // Jumps to the end (for an endlessly looping tween: the end of a forward loop), writes the
    // final value, runs the completion callback and ends.
    void Complete() const;
    // Goes back to the start, writes the start value and pauses; Play runs it again from there.
    void Rewind() const;
    void Pause() const;
    void Play() const;
    // A float tween (TweenSystem::Float) that has not advanced yet, not in a sequence and not
    // paused, ends and starts again towards end, as if it were killed and made anew with the same
    // settings: its start is read again through its getter. The newest tween is set up again where
    // it stands, under the same id, which costs neither a kill nor a new tween (should the getter
    // make tweens, a copy joins the list behind them under a new id). Returns the handle of the
    // renewed tween, or an empty one, with nothing changed, for any other tween (the caller then
    // kills it and makes it anew).
    TweenHandle Renew(float end) const;

    // True until the tween ends.
    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay counts as playing).
    bool IsPlaying() const;

    std::uint64_t Id() const { return _id; }
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a._id == b._id; }

protected:
    friend class SequenceHandle;
    friend class TweenSystem;
    TweenHandle(TweenSystem* system, std::uint64_t id) : _system(system), _id(id) {}

    TweenSystem* _system = nullptr;
    std::uint64_t _id = 0;
};

}  // namespace engine
