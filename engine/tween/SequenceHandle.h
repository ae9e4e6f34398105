#pragma once
// A handle to a sequence: a tween that plays other tweens, pauses and callbacks one after the
// other on its own clock. Build it before it first runs (later additions are refused with a
// warning):
//   auto flash = tweens.Sequence();
//   flash.Append(tweens.Color(get, set, white, 0.1f)).Append(tweens.Color(get, set, black, 0.1f));
// A tween put into a sequence no longer runs by itself: its clock, pause state and real-time
// flag are the sequence's. It reads its start value when the sequence reaches it, and its
// completion callback runs each time the sequence passes its end. Its own delay and (finite)
// loops count towards its length; endless loops count as one. Sequences do not nest.

#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine {

class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;

    // Plays tween after everything added so far.
    SequenceHandle Append(const TweenHandle& tween) const;
    // Plays tween together with the item added last (from the same start time).
    SequenceHandle Join(const TweenHandle& tween) const;
    // Waits this many seconds.
    SequenceHandle AppendInterval(float seconds) const;
    // Calls callback once the sequence reaches this point (in every forward loop).
    SequenceHandle AppendCallback(std::function<void()> callback) const;

private:
    friend class TweenSystem;
    SequenceHandle(TweenSystem* system, std::uint64_t id) : TweenHandle(system, id) {}
};

}  // namespace engine
