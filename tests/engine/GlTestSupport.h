#pragma once
// For tests that draw with GL: they run on SDL's offscreen driver (unless SDL_VIDEODRIVER
// says otherwise) and skip where no GL context can be made. In the sanitizer build they are
// leak-checked like every other test; the GL driver's own leak is suppressed by lsan.supp.

#include <cstdlib>

namespace enginetest {

inline void PreferOffscreenVideo() { setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0); }

}  // namespace enginetest
