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

}  // namespace engine
