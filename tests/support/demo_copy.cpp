#include "support/demo_copy.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <system_error>

#include "support/test_support.h"

namespace Velto::Test {
namespace {

struct SPreparedDemo {
    TempDir dir;
    pid_t owner = getpid();
    std::string error;
};

SPreparedDemo* prepared = nullptr;

// Only the process that made the folder removes it: a forked child leaving by exit() must not
// take it from its parent.
void RemovePreparedDemo() {
    if (prepared != nullptr && prepared->owner == getpid()) {
        delete prepared;
        prepared = nullptr;
    }
}

const SPreparedDemo& PreparedDemo() {
    if (prepared == nullptr) {
        prepared = new SPreparedDemo();
        std::atexit(RemovePreparedDemo);
        const std::string path = prepared->dir.Path().string();
        if (RunTool("cp -r '" VELTO_DEMO_DIR "/.' '" + path + "/'") != 0)
            prepared->error = "copying demo/ into " + path + " failed";
        else if (RunTool("'" + prepared->dir.File("copy_fonts.sh") + "'") != 0)
            prepared->error = "copy_fonts.sh in " + path + " failed";
    }
    return *prepared;
}

} // namespace

std::string CopyDemoWithFonts(const std::filesystem::path& to) {
    const SPreparedDemo& demo = PreparedDemo();
    if (!demo.error.empty())
        return demo.error;
    // Over a folder that holds a copy already (a case that restarts the game from its SetUp),
    // the demo's own files come back as shipped and what the game wrote beside them stays.
    std::error_code error;
    std::filesystem::copy(demo.dir.Path(), to,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    if (error)
        return "copying the prepared demo into " + to.string() + " failed: " + error.message();
    return std::string();
}

} // namespace Velto::Test
