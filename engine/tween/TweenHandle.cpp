/*
 * Forwards each handle call to the tween system with the stored id, which the system looks up
 * anew, so the handle holds no pointer to a tween that could move or end. The null checks cover
 * default-made handles, which have no system.
 */
#include "engine/tween/TweenHandle.h"

#include <utility>

#include "engine/tween/TweenSystem.h"

namespace engine {

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (_system) _system->SetEase(_id, ease);
    return *this;
}

// A count of 0 is stored as 1; so is a negative count on a tween already in a sequence, with a
// warning.
TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    if (_system) _system->SetLoops(_id, count, type);
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    if (_system) _system->SetRelative(_id, relative);
    return *this;
}

TweenHandle TweenHandle::SetRealTime(bool realTime) const {
    if (_system) _system->SetRealTime(_id, realTime);
    return *this;
}

TweenHandle TweenHandle::SetLink(GameObject& object) const {
    if (_system) _system->SetLink(_id, object);
    return *this;
}

TweenHandle TweenHandle::SetId(std::string_view id) const {
    if (_system) _system->SetId(_id, id);
    return *this;
}

TweenHandle TweenHandle::SetTarget(const Lifetime& target) const {
    if (_system) _system->SetTarget(_id, target);
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (_system) _system->SetDelay(_id, seconds);
    return *this;
}

// A second call replaces the earlier callback.
TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (_system) _system->SetOnComplete(_id, std::move(callback));
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    if (_system) _system->KillOne(_id, complete);
}

void TweenHandle::Complete() const {
    if (_system) _system->CompleteOne(_id);
}

void TweenHandle::Rewind() const {
    if (_system) _system->RewindOne(_id);
}

// For a tween inside a sequence this has no effect on playback: only the sequence's own pause flag
// counts.
void TweenHandle::Pause() const {
    if (_system) _system->SetPaused(_id, true);
}

void TweenHandle::Play() const {
    if (_system) _system->SetPaused(_id, false);
}

TweenHandle TweenHandle::Renew(float end) const {
    if (!_system) return {};
    // The id can change: if the getter of tween 7 makes tween 8, the renewed copy gets 9, so
    // callers must keep the returned handle. 0 means refused.
    const std::uint64_t renewed = _system->RenewFloat(_id, end);
    return renewed == 0 ? TweenHandle() : TweenHandle(_system, renewed);
}

bool TweenHandle::IsActive() const {
    return _system && _system->IsActive(_id);
}

bool TweenHandle::IsPlaying() const {
    return _system && _system->IsPlaying(_id);
}

}  // namespace engine
