#pragma once
// Counts the allocations this benchmark program makes (its global operator new is replaced), so
// that a benchmark can report how many a steady frame makes.

#include <cstdint>

namespace bench {

// Allocations through operator new since the program started (all threads).
std::uint64_t AllocationCount();

}  // namespace bench
