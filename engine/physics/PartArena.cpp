/*
 * Hands out blocks in whole cache lines: first the latest one freed with the same line count, else
 * the next bytes of the current piece. Sizes above a piece go to operator new instead. Free works
 * out the line count again from size, so it must get the size given to Allocate. Pieces are
 * released only by the destructor, so no block may outlive the arena.
 */
#include "engine/physics/PartArena.h"

#include <cstdlib>

namespace engine {

namespace {

std::size_t Lines(std::size_t size) {
    // Rounds up: 65 bytes take 2 lines.
    return (size + PartArena::kBlockAlign - 1) / PartArena::kBlockAlign;
}

// Under the address sanitizer every block is an allocation of its own, so that one used after
// it was given back is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnBlocks = true;
#else
constexpr bool kOwnBlocks = false;
#endif

}  // namespace

PartArena::~PartArena() {
    for (void* piece : _pieces) std::free(piece);
}

void* PartArena::Allocate(std::size_t size) {
    const std::size_t lines = Lines(size);
    if (kOwnBlocks) return ::operator new(lines * kBlockAlign, std::align_val_t{kBlockAlign});
    if (lines < _free.size() && _free[lines]) {
        void* block = _free[lines];
        _free[lines] = *static_cast<void**>(block);
        return block;
    }
    const std::size_t bytes = lines * kBlockAlign;
    if (bytes > kPieceSize) return ::operator new(bytes, std::align_val_t{kBlockAlign});
    // Both pointers start null, so the first call finds 0 bytes left and takes a piece. A later
    // change of piece abandons the old one's tail.
    if (static_cast<std::size_t>(_end - _next) < bytes) {
        void* piece = std::aligned_alloc(kPieceSize, kPieceSize);
        if (!piece) throw std::bad_alloc();
        _pieces.push_back(piece);
        _next = static_cast<char*>(piece);
        _end = _next + kPieceSize;
    }
    void* block = _next;
    _next += bytes;
    return block;
}

void PartArena::Free(void* block, std::size_t size) {
    const std::size_t lines = Lines(size);
    // Must mirror the tests in Allocate, or a block would go back to the wrong source.
    if (kOwnBlocks || lines * kBlockAlign > kPieceSize) {
        ::operator delete(block, std::align_val_t{kBlockAlign});
        return;
    }
    if (_free.size() <= lines) _free.resize(lines + 1, nullptr);
    *static_cast<void**>(block) = _free[lines];
    _free[lines] = block;
}

}  // namespace engine
