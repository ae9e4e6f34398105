#pragma once
// Lists that are filled and emptied every frame keep the room they grew to, so that filling them
// again allocates nothing.

#include <vector>

namespace engine {

// Hands from's room to to, emptied, when to is empty and has less room; neither list's elements
// are kept (from's are dropped).
template <class T>
void KeepRoom(std::vector<T>& to, std::vector<T>& from) {
    if (!to.empty() || to.capacity() >= from.capacity()) return;
    from.clear();
    to.swap(from);
}

// Moves from's elements to the end of to; an empty to takes from's room with them.
template <class T>
void Append(std::vector<T>& to, std::vector<T>& from) {
    if (to.empty()) {
        to.swap(from);
        from.clear();
        return;
    }
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace engine
