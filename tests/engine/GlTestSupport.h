#pragma once
// For tests that draw with GL: they run on SDL's offscreen driver (unless SDL_VIDEODRIVER
// says otherwise) and skip where no GL context can be made.

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace enginetest {

inline void PreferOffscreenVideo() { setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0); }

// Mesa's GL driver keeps some memory to the end and unloads itself before the leak check, so
// its allocations cannot be told apart by name: GL tests leave the allocations of their
// thread out of the leak check while this lives. The same engine code runs leak-checked in
// the headless tests.
struct DriverAllocationsNotChecked {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocationsNotChecked() { __lsan_disable(); }
    ~DriverAllocationsNotChecked() { __lsan_enable(); }
    DriverAllocationsNotChecked(const DriverAllocationsNotChecked&) = delete;
    DriverAllocationsNotChecked& operator=(const DriverAllocationsNotChecked&) = delete;
#else
    DriverAllocationsNotChecked() {}  // user-provided: a local of this type is not "unused"
#endif
};

}  // namespace enginetest
