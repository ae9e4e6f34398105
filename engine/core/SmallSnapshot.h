#pragma once
// A copy of a short list taken before walking it, so that what the walk calls may change the list.
// Objects have few components and children: up to N elements live in the copy itself, more on the
// heap; activating a pooled object thus costs no allocation.

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

// Most objects that come and go have no more components or children than this.
inline constexpr std::size_t kSmallSnapshotInline = 8;

template <class T, std::size_t N = kSmallSnapshotInline>
class SmallSnapshot {
public:
    explicit SmallSnapshot(const std::vector<T>& source) : SmallSnapshot(source, [](const T& v) { return v; }) {}
    template <class Source, class Pick>
    SmallSnapshot(const std::vector<Source>& source, Pick pick) : _size(source.size()) {
        if (_size > N) _heap.resize(_size);
        _at = _size > N ? _heap.data() : _inline.data();
        for (std::size_t i = 0; i < _size; ++i) _at[i] = pick(source[i]);
    }
    SmallSnapshot(const SmallSnapshot&) = delete;
    SmallSnapshot& operator=(const SmallSnapshot&) = delete;

    const T* begin() const { return _at; }
    const T* end() const { return _at + _size; }

private:
    std::size_t _size;
    std::array<T, N> _inline;
    std::vector<T> _heap;
    T* _at;
};

}  // namespace engine
