#pragma once
// Change events: synchronous, listeners called in the order they were added,
// raised whether or not the value changed.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

using ListenerId = std::uint64_t;

template <class... Args>
class ChangeEvent {
public:
    using Callback = std::function<void(Args...)>;

    ChangeEvent() = default;
    ChangeEvent(const ChangeEvent&) = delete;
    ChangeEvent& operator=(const ChangeEvent&) = delete;

    // A listener that stays until removed.
    ListenerId AddListener(Callback cb) { return Add(std::move(cb), {}, false); }

    // A listener tied to an owner: it is dropped, never called, once the owner is destroyed.
    ListenerId AddListener(const Lifetime& owner, Callback cb) { return Add(std::move(cb), owner.LifeToken(), true); }

    void RemoveListener(ListenerId id) {
        for (auto& l : _listeners)
            if (l.id == id) l.removed = true;
    }
    void RemoveAllListeners() {
        for (auto& l : _listeners) l.removed = true;
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& l : _listeners)
            if (Live(l)) ++n;
        return n;
    }

    // Calls every listener present when the raise began, in order of addition.
    // Listeners removed during the raise are not called.
    void Invoke(Args... args) {
        ++_depth;
        const std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!Live(_listeners[i])) continue;
            Callback cb = _listeners[i].cb;  // a copy: the listener may remove itself
            cb(args...);
        }
        --_depth;
        if (_depth == 0) Compact();
    }

private:
    struct Listener {
        ListenerId id;
        Callback cb;
        std::weak_ptr<const void> owner;
        bool owned;
        bool removed;
    };

    static bool Live(const Listener& l) { return !l.removed && !(l.owned && l.owner.expired()); }

    ListenerId Add(Callback cb, std::weak_ptr<const void> owner, bool owned) {
        const ListenerId id = ++_nextId;
        _listeners.push_back(Listener{id, std::move(cb), std::move(owner), owned, false});
        return id;
    }

    void Compact() {
        std::erase_if(_listeners, [](const Listener& l) { return !Live(l); });
    }

    std::vector<Listener> _listeners;
    ListenerId _nextId = 0;
    int _depth = 0;
};

}  // namespace engine
