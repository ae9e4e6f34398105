#pragma once
// The heap on large pages. A frame follows hundreds of objects, their placements, tweens and the
// physics world's records, each allocated on its own; spread over ordinary 4 KiB pages, looking
// the pages up costs more than reading the objects. For a program to call once as it starts,
// before it allocates much.

namespace engine {

// Reserves the first part of the heap in one step and asks the system to back it with large
// pages (2 MiB) as it is first touched, and from then on keeps freed memory for reuse instead of
// giving it back (giving back and growing again would leave the regrown part on small pages).
// Does nothing where the allocator or the system has no such thing (another C library, a
// sanitizer's allocator, a system that refuses the reservation).
void BackTheHeapWithLargePages();

}  // namespace engine
