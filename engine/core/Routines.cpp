#include "engine/core/Routines.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Waits of some seconds resume once the time passed is within this of the request, so that
// a wait of 0.2 s at 0.02 s frames takes exactly ten frames despite float rounding.
constexpr float kWaitTolerance = 1e-5f;
}  // namespace

Routines::~Routines() {
    for (auto& e : _entries)
        if (e.h) e.h.destroy();
}

Routines::Entry* Routines::Find(std::uint64_t id) {
    auto it = std::lower_bound(_entries.begin(), _entries.end(), id,
                               [](const Entry& e, std::uint64_t value) { return e.id < value; });
    return it != _entries.end() && it->id == id ? &*it : nullptr;
}

const Routines::Entry* Routines::Find(std::uint64_t id) const {
    return const_cast<Routines*>(this)->Find(id);
}

void Routines::Ended(Entry& e) {
    e.dead = true;
    --const_cast<Component*>(e.owner)->_routines;
}

RoutineHandle Routines::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const std::uint64_t id = ++_nextId;
    _entries.push_back(Entry{.id = id, .owner = &owner, .h = h});
    ++owner._routines;
    Resume(_entries.size() - 1);
    return RoutineHandle{id};
}

void Routines::Resume(std::size_t index) {
    Routine::Handle h = _entries[index].h;
    const std::uint64_t id = _entries[index].id;
    _entries[index].running = true;
    ++_updating;
    h.resume();  // may start or stop routines: the vector can grow, so look the entry up again
    --_updating;
    // Entries leave the list only at the end of an update, so it is mostly where it was.
    Entry* found = index < _entries.size() && _entries[index].id == id ? &_entries[index] : Find(id);
    if (!found) return;
    Entry& e = *found;
    e.running = false;
    if (e.dead || h.done()) {
        // Stopped from inside, or finished.
        if (!e.dead) Ended(e);
        if (e.h) {
            e.h.destroy();
            e.h = {};
        }
        _needsCompact = true;
    } else {
        const RoutineWait& wait = e.h.promise().wait;
        e.kind = wait.kind;
        e.seconds = wait.seconds;
        e.suspendedFrame = _time->FrameCount();
        e.elapsed = 0.0f;
    }
}

void Routines::Stop(RoutineHandle handle) {
    if (!handle) return;
    Entry* found = Find(handle.id);
    if (!found) return;
    Entry& e = *found;
    if (e.dead) return;
    Ended(e);
    _needsCompact = true;
    if (!e.running && e.h) {
        // A routine that is running at this moment is destroyed when it next suspends.
        e.h.destroy();
        e.h = {};
    }
    // Ended entries are taken out once an update is over.
}

void Routines::StopAll(const Component& owner) {
    if (owner._routines == 0) return;  // most components own none: no walk over every routine
    std::vector<std::uint64_t> ids;
    for (const auto& e : _entries)
        if (e.owner == &owner && !e.dead) ids.push_back(e.id);
    for (auto id : ids) Stop(RoutineHandle{id});
}

bool Routines::IsRunning(RoutineHandle handle) const {
    const Entry* e = Find(handle.id);
    return e && !e->dead;
}

std::size_t Routines::Count() const {
    std::size_t n = 0;
    for (const auto& e : _entries)
        if (!e.dead) ++n;
    return n;
}

bool Routines::Ready(Entry& e) const {
    if (e.suspendedFrame >= _time->FrameCount()) return false;  // never twice in the frame it waited
    // The time counts towards a routine whose owner is going too: it never runs again.
    if (!TimeIsUp(e)) return false;
    if (e.owner->IsDestroying()) return false;
    if (e.kind != RoutineWait::Kind::Until) return true;
    const std::function<bool()>& until = e.h.promise().wait.until;
    return !until || until();
}

bool Routines::TimeIsUp(Entry& e) const {
    switch (e.kind) {
        case RoutineWait::Kind::ScaledSeconds:
            e.elapsed += _time->DeltaTime();
            return e.elapsed + kWaitTolerance >= e.seconds;
        case RoutineWait::Kind::RealSeconds:
            e.elapsed += _time->UnscaledDeltaTime();
            return e.elapsed + kWaitTolerance >= e.seconds;
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
        case RoutineWait::Kind::Until:
            return true;
    }
    return true;
}

void Routines::Update() {
    ++_updating;
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_entries[i].dead || !_entries[i].h) continue;
        // A routine whose owner is being destroyed ends with it at the end of the frame.
        if (!Ready(_entries[i])) continue;
        Resume(i);
    }
    --_updating;
    if (_needsCompact) Compact();
}

void Routines::Compact() {
    std::erase_if(_entries, [](const Entry& e) {
        if (e.dead && e.h && !e.running) e.h.destroy();
        return e.dead && !e.running;
    });
    _needsCompact = false;
}

}  // namespace engine
