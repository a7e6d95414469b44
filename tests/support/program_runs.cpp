#include "support/program_runs.h"

#include <sys/wait.h>

#include "support/scratch_state.h"
#include "support/test_support.h"

namespace Velto::Test {

void WriteProgramLeakSuppressions(const std::string& path) {
    // The loader's blocks (a module loaded at run time: its scope, its dependencies' list, the
    // message of a load that failed) go by its module's name, which needs no symbolizer; matched
    // by function, the message, which hangs off the dlerror block, took a second scan of the
    // whole heap at each exit.
    WriteFileBytes(path, "leak:libdbus\nleak:libgallium\nleak:libLLVM\nleak:_dri.so\nleak:libEGL_mesa\n"
                         "leak:libGLX_mesa\nleak:libglapi\nleak:libX11\nleak:libxcb\n"
                         "leak:ld-linux-x86-64.so.2\nleak:_dlerror_run\nleak:libSDL2\n");
}

std::string ProgramEnvironment(const std::string& folder) {
    WriteProgramLeakSuppressions(folder + "/lsan.supp");
    return "HOME='" + folder + "' XDG_CONFIG_HOME='" + folder + "/config' XDG_CACHE_HOME='" + folder +
           "/cache' LSAN_OPTIONS=suppressions='" + folder + "/lsan.supp':use_tls=0:print_suppressions=0 "
           "DBUS_SESSION_BUS_ADDRESS=disabled: " + ProgramShaderCache();
}

std::string ProgramShaderCache() {
    const SScratch& scratch = Scratch();
    if (scratch.root.empty())
        return std::string();
    return "MESA_SHADER_CACHE_DIR='" + (scratch.root / kShaderCacheFolderName).string() + "' ";
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

} // namespace Velto::Test
