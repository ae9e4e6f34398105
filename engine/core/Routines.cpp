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

RoutineHandle Routines::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const std::uint64_t id = ++_nextId;
    _entries.push_back(Entry{id, &owner, h, false, false});
    _index[id] = _entries.size() - 1;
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
    auto it = _index.find(id);
    if (it == _index.end()) return;
    Entry& e = _entries[it->second];
    e.running = false;
    if (e.dead || h.done()) {
        // Stopped from inside, or finished.
        e.dead = true;
        if (e.h) {
            e.h.destroy();
            e.h = {};
        }
        _needsCompact = true;
    } else {
        e.h.promise().wait.suspendedFrame = _time->FrameCount();
        e.h.promise().wait.elapsed = 0.0f;
    }
    if (_updating == 0 && _needsCompact) Compact();
}

void Routines::Stop(RoutineHandle handle) {
    if (!handle) return;
    auto it = _index.find(handle.id);
    if (it == _index.end()) return;
    Entry& e = _entries[it->second];
    if (e.dead) return;
    e.dead = true;
    _needsCompact = true;
    if (!e.running && e.h) {
        // A routine that is running at this moment is destroyed when it next suspends.
        e.h.destroy();
        e.h = {};
    }
    if (_updating == 0) Compact();
}

void Routines::StopAll(const Component& owner) {
    std::vector<std::uint64_t> ids;
    for (const auto& e : _entries)
        if (e.owner == &owner && !e.dead) ids.push_back(e.id);
    for (auto id : ids) Stop(RoutineHandle{id});
}

bool Routines::IsRunning(RoutineHandle handle) const {
    auto it = _index.find(handle.id);
    return it != _index.end() && !_entries[it->second].dead;
}

std::size_t Routines::Count() const {
    std::size_t n = 0;
    for (const auto& e : _entries)
        if (!e.dead) ++n;
    return n;
}

bool Routines::Ready(RoutineWait& w) const {
    if (w.suspendedFrame >= _time->FrameCount()) return false;  // never twice in the frame it waited
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::ScaledSeconds:
            w.elapsed += _time->DeltaTime();
            return w.elapsed + kWaitTolerance >= w.seconds;
        case RoutineWait::Kind::RealSeconds:
            w.elapsed += _time->UnscaledDeltaTime();
            return w.elapsed + kWaitTolerance >= w.seconds;
        case RoutineWait::Kind::Until:
            return !w.until || w.until();
    }
    return true;
}

void Routines::Update() {
    ++_updating;
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_entries[i].dead || !_entries[i].h) continue;
        if (_entries[i].owner->IsDestroying()) continue;  // ends with its owner at the end of the frame
        if (!Ready(_entries[i].h.promise().wait)) continue;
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
    _index.clear();
    for (std::size_t i = 0; i < _entries.size(); ++i) _index[_entries[i].id] = i;
    _needsCompact = false;
}

}  // namespace engine
