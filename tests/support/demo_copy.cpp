#include "support/demo_copy.h"

#include <cstdlib>
#include <memory>
#include <system_error>

#include "support/test_support.h"

namespace Velto::Test {
namespace {

// Where this process's prepared demo is, for the test processes it starts (a driver a case
// kills has no exit to remove a folder of its own).
constexpr char kPreparedDemoVariable[] = "VELTO_TEST_PREPARED_DEMO";

struct SPreparedDemo {
    std::filesystem::path path;
    // Null when the folder is a parent process's.
    std::unique_ptr<TempDir> own;
    std::string error;
};

SPreparedDemo* prepared = nullptr;

// A forked child leaving by exit() runs this too; its TempDir leaves the parent's folder.
void RemovePreparedDemo() {
    delete prepared;
    prepared = nullptr;
}

const SPreparedDemo& PreparedDemo() {
    if (prepared != nullptr)
        return *prepared;
    prepared = new SPreparedDemo();
    std::atexit(RemovePreparedDemo);
    std::error_code error;
    if (const char* inherited = std::getenv(kPreparedDemoVariable);
        inherited != nullptr && std::filesystem::is_directory(std::filesystem::path(inherited) / "Game" / "fonts", error)) {
        prepared->path = inherited;
        return *prepared;
    }
    prepared->own = std::make_unique<TempDir>();
    prepared->path = prepared->own->Path();
    const std::string path = prepared->path.string();
    if (RunTool("cp -r '" VELTO_DEMO_DIR "/.' '" + path + "/'") != 0)
        prepared->error = "copying demo/ into " + path + " failed";
    else if (RunTool("'" + prepared->own->File("copy_fonts.sh") + "'") != 0)
        prepared->error = "copy_fonts.sh in " + path + " failed";
    else
        setenv(kPreparedDemoVariable, path.c_str(), 1);
    return *prepared;
}

SPreparedDemo* packed = nullptr;

void RemovePackedDemo() {
    delete packed;
    packed = nullptr;
}

const SPreparedDemo& PackedDemo(const std::string& reportsTool) {
    if (packed != nullptr)
        return *packed;
    packed = new SPreparedDemo();
    std::atexit(RemovePackedDemo);
    const SPreparedDemo& demo = PreparedDemo();
    if (!demo.error.empty()) {
        packed->error = demo.error;
        return *packed;
    }
    packed->own = std::make_unique<TempDir>();
    packed->path = packed->own->File("play");
    const std::string source = demo.path.string();
    const std::string output = packed->own->File("packed");
    const std::string said = packed->own->File("pack.out");
    if (RunTool("'" + reportsTool + "' --quiet --pack '" + source + "' '" + output + "' > '" + said + "' 2>&1") != 0)
        packed->error = "velto_reports --pack failed: " + ReadFileBytes(said);
    else if (RunTool("mkdir '" + packed->path.string() + "' && cd '" + packed->path.string() + "' && cp -r '" + output +
                     "/Game' '" + output + "'/*.kyv . && cp '" + source + "/fonts.kyvefont' '" + source +
                     "/game.json' . && grep -v NoPacks '" + source + "/velto_game.kyve' > velto_game.kyve") != 0)
        packed->error = "assembling the packed demo in " + packed->path.string() + " failed";
    return *packed;
}

// Over a folder that holds a copy already (a case that restarts the game from its SetUp), the
// demo's own files come back as shipped and what the game wrote beside them stays.
std::string CopyPrepared(const SPreparedDemo& demo, const std::filesystem::path& to, const char* kind) {
    if (!demo.error.empty())
        return demo.error;
    std::error_code error;
    std::filesystem::copy(demo.path, to,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    if (error)
        return std::string("copying the ") + kind + " demo into " + to.string() + " failed: " + error.message();
    return std::string();
}

} // namespace

std::string CopyPackedDemoWithFonts(const std::filesystem::path& to, const std::string& reportsTool) {
    return CopyPrepared(PackedDemo(reportsTool), to, "packed");
}

std::string CopyDemoWithFonts(const std::filesystem::path& to) { return CopyPrepared(PreparedDemo(), to, "prepared"); }

} // namespace Velto::Test
