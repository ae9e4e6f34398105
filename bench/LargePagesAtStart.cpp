// The benchmarks run on the heap the game runs on: large pages, set up before the benchmark
// library's own main starts.
#include "engine/platform/LargePages.h"

namespace {
const bool kLargePages = (engine::BackTheHeapWithLargePages(), true);
}  // namespace
