#pragma once
// Memory for the physics world's own records of its colliders and bodies, cut in blocks from a
// few pieces of one large page each (on the heap's large pages where the program set them up:
// BackTheHeapWithLargePages). Following the objects that moved reads such records every frame;
// packed together they share pages and cache lines instead of lying wherever the heap had room.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine {

class PartArena {
public:
    PartArena() = default;
    ~PartArena();
    PartArena(const PartArena&) = delete;
    PartArena& operator=(const PartArena&) = delete;

    // Gives back an object made by New to the arena it came from.
    template <class T>
    struct Deleter {
        PartArena* arena = nullptr;
        void operator()(T* object) const {
            object->~T();
            arena->Free(object, sizeof(T));
        }
    };
    template <class T>
    using Owned = std::unique_ptr<T, Deleter<T>>;

    // A value-initialised T in a block of the arena (aligned to kBlockAlign; T may ask no more).
    template <class T>
    Owned<T> New() {
        static_assert(alignof(T) <= kBlockAlign);
        return Owned<T>(new (Allocate(sizeof(T))) T(), Deleter<T>{this});
    }

    void* Allocate(std::size_t size);
    void Free(void* block, std::size_t size);

    static constexpr std::size_t kBlockAlign = 64;  // a cache line: a block shares none with another
    static constexpr std::size_t kPieceSize = std::size_t{2} << 20;  // one large page, aligned as one

private:
    std::vector<void*> _pieces;
    std::vector<void*> _free;  // the latest freed block of each size in cache lines; each holds the one before
    char* _next = nullptr;                  // the rest of the latest piece
    char* _end = nullptr;
};

}  // namespace engine
