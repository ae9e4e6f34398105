/*
 * Passes the building calls of a sequence to the tween system under the sequence's id. Append and
 * Join differ only in the flag they send.
 */
#include "engine/tween/SequenceHandle.h"

#include <utility>

#include "engine/tween/TweenSystem.h"

namespace engine {

SequenceHandle SequenceHandle::Append(const TweenHandle& tween) const {
    // Only the tween's id is passed on, so a tween of another system, or an empty handle, must be
    // ignored here.
    if (_system && tween._system == _system) _system->AddToSequence(_id, tween._id, false);
    return *this;
}

SequenceHandle SequenceHandle::Join(const TweenHandle& tween) const {
    if (_system && tween._system == _system) _system->AddToSequence(_id, tween._id, true);
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (_system) _system->AddInterval(_id, seconds);
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> callback) const {
    if (_system) _system->AddCallback(_id, std::move(callback));
    return *this;
}

}  // namespace engine
