// Test entry point: every suite runs headless, with the SDL drivers that need no display or sound card.
#include <gtest/gtest.h>

#include <cstdlib>

// The GL driver (Mesa, LLVM) and the X11 session libraries keep one-time allocations
// to the end of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgallium\nleak:libLLVM\nleak:_dri.so\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libglapi\nleak:libdbus\nleak:libX11\nleak:libxcb\n";
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
