// Test entry point: every suite runs headless, with the SDL drivers that need no display or sound card.
#include <gtest/gtest.h>

#include <cstdlib>

// The GL driver (Mesa, LLVM) and the X11 session libraries keep one-time allocations
// to the end of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgallium\nleak:libLLVM\nleak:_dri.so\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libglapi\nleak:libdbus\nleak:libX11\nleak:libxcb\n"
           // Blocks that the loader and SDL reach only from thread-local storage,
           // which the checker does not walk (below).
           "leak:add_to_global_resize\nleak:_dl_map_object_deps\nleak:_dlerror_run\nleak:libSDL2\n";
}

// The checker's walk of the dynamic thread-local blocks trips over the GL driver's
// modules loaded at run time (it reads a damaged block range and dies after the
// suite passed, depending on the process's memory layout); it leaves them out.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The software rasteriser draws on the calling thread: suites run side by side on every
    // core, where its worker threads cost a quarter more CPU in handing tiles over than
    // they save. The pixels do not depend on it.
    setenv("LP_NUM_THREADS", "0", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
