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
    struct Entry {
        std::uint64_t id;
        const Component* owner;
        Routine::Handle h;
        bool running;  // false while being resumed
        bool dead;
    };
    bool Ready(RoutineWait& w) const;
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
