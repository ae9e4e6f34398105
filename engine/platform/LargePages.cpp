#include "engine/platform/LargePages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {

#if defined(__linux__) && defined(__GLIBC__)

namespace {

// The heap is reserved this far in one step: more than a run ever holds, so that everything the
// game allocates lies in it. Only what is touched takes memory.
constexpr std::size_t kReserve = std::size_t{512} << 20;
// Blocks up to this size come from the heap too (the allocator's default maps anything over
// 128 KiB on its own, on small pages).
constexpr int kOwnMappingFrom = 16 << 20;
// The allocator's own top pad, back once the reservation is made, so that a later growth (past
// the reservation, or where it was refused) asks for no more than it needs.
constexpr int kDefaultTopPad = 128 << 10;
// Larger than the top of the heap can be free, so that it is never given back.
constexpr int kNeverTrim = 0x7fffffff;
// What is allocated to make the heap grow: more than its top can have free at start-up, less
// than kOwnMappingFrom.
constexpr std::size_t kGrowBy = std::size_t{1} << 20;

}  // namespace

void BackTheHeapWithLargePages() {
    if (mallopt(M_TRIM_THRESHOLD, kNeverTrim) == 0) return;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
    mallopt(M_TOP_PAD, static_cast<int>(kReserve));
    auto* const before = static_cast<char*>(sbrk(0));
    // Volatile: an allocation freed unused may be left out altogether.
    void* volatile grow = std::malloc(kGrowBy);
    auto* const after = static_cast<char*>(sbrk(0));
    std::free(grow);
    mallopt(M_TOP_PAD, kDefaultTopPad);
    if (before == reinterpret_cast<char*>(-1) || after <= before) return;  // not the program break
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(before) + page - 1) / page * page;
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(after);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

#else

void BackTheHeapWithLargePages() {}

#endif

}  // namespace engine
