#include "support/program_runs.h"

#include <sys/wait.h>

#include "support/test_support.h"

namespace Velto::Test {

void WriteProgramLeakSuppressions(const std::string& path) {
    WriteFileBytes(path, "leak:libdbus\nleak:libgallium\nleak:libLLVM\nleak:_dri.so\nleak:libEGL_mesa\n"
                         "leak:libGLX_mesa\nleak:libglapi\nleak:libX11\nleak:libxcb\n"
                         "leak:add_to_global_resize\nleak:_dl_map_object_deps\nleak:_dlerror_run\n"
                         "leak:libSDL2\n");
}

std::string ProgramEnvironment(const std::string& folder) {
    WriteProgramLeakSuppressions(folder + "/lsan.supp");
    return "HOME='" + folder + "' XDG_CONFIG_HOME='" + folder + "/config' XDG_CACHE_HOME='" + folder +
           "/cache' LSAN_OPTIONS=suppressions='" + folder + "/lsan.supp':use_tls=0:print_suppressions=0 "
           "DBUS_SESSION_BUS_ADDRESS=disabled: ";
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

} // namespace Velto::Test
