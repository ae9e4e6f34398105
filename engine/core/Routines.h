#pragma once
// The scheduler of routines (see Routine.h). Owned by the engine.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class Time;

class Routines {
public:
    explicit Routines(const Time& time) : _time(&time) {}
    ~Routines();

    // Starts a routine owned by owner: its body runs up to its first wait before this returns.
    RoutineHandle Start(Component& owner, Routine routine);
    // Ends a routine; nothing happens if it has ended already.
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    // Resumes every routine whose wait is over (once per frame).
    void Update();

private:
    // What the routine waits for, as its body last asked, is kept beside it: the frame's walk
    // tells a routine still waiting without reading its frame or its owner. A condition stays in
    // the routine's frame.
    struct Entry {
        std::uint64_t id;
        const Component* owner;
        Routine::Handle h;
        std::uint64_t suspendedFrame = 0;
        float seconds = 0.0f;
        float elapsed = 0.0f;
        RoutineWait::Kind kind = RoutineWait::Kind::None;
        bool running = false;  // false while being resumed
        bool dead = false;
    };
    // Whether the wait is over; a wait of seconds counts this frame's time. Only a condition
    // calls game code, and only for a routine whose owner stays.
    bool Ready(Entry& e) const;
    // Whether a wait of seconds has passed, counting this frame's time; true for any other wait.
    bool TimeIsUp(Entry& e) const;
    void Resume(std::size_t index);
    void Compact();
    // The entry of a routine that has not been compacted away, found by its id (the entries
    // stay in the order of their ids), or null.
    Entry* Find(std::uint64_t id);
    const Entry* Find(std::uint64_t id) const;
    // A routine has ended: its owner has one fewer.
    static void Ended(Entry& e);

    const Time* _time;
    std::vector<Entry> _entries;  // in the order of their ids
    std::uint64_t _nextId = 0;
    int _updating = 0;
    bool _needsCompact = false;
};

}  // namespace engine
