#include "support/test_support.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace Velto::Test {
namespace {

std::filesystem::path MakeFreshFolder(const std::filesystem::path& in) {
    std::random_device rd;
    for (;;) {
        auto candidate = in / ("velto_test_" + std::to_string(rd()) + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec))
            return candidate;
        if (ec && ec != std::errc::file_exists)
            throw std::runtime_error("cannot make a folder in " + in.string() + ": " + ec.message());
    }
}

struct SScratch {
    std::mutex mutex;
    // This process's TempDirs and the process that made each: a case's end leaves them, as a
    // fixture's static may hold one across cases.
    std::map<std::filesystem::path, pid_t> live;
    // Empty where no suites' main made one (a benchmark that borrows a fixture).
    std::filesystem::path root;
    pid_t owner = 0;
};

// Never destroyed: a TempDir held by a static may be destroyed after any other static.
SScratch& Scratch() {
    static SScratch* scratch = new SScratch();
    return *scratch;
}

bool IsLive(const std::filesystem::path& path) {
    SScratch& scratch = Scratch();
    std::lock_guard<std::mutex> lock(scratch.mutex);
    return scratch.live.count(path) != 0;
}

std::set<std::filesystem::path> ScratchEntries() {
    std::set<std::filesystem::path> entries;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(Scratch().root, ec), end; !ec && it != end; it.increment(ec))
        entries.insert(it->path());
    return entries;
}

// Only the process that made the folder removes it: a forked child leaving by exit() must not
// take it from its parent.
void RemoveScratchFolder() {
    SScratch& scratch = Scratch();
    if (scratch.root.empty() || scratch.owner != getpid())
        return;
    std::error_code ec;
    std::filesystem::remove_all(scratch.root, ec);
}

// At each case's end, removes what the case left in the scratch folder that no TempDir of this
// process holds: the folders of a forked child that ended with _exit or died on purpose, of a
// test process the case started and killed, of a program or tool it started.
class ScratchSweep : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { before_ = ScratchEntries(); }
    void OnTestEnd(const testing::TestInfo&) override {
        if (Scratch().owner != getpid())
            return;
        for (const std::filesystem::path& entry : ScratchEntries()) {
            if (before_.count(entry) != 0 || IsLive(entry))
                continue;
            std::error_code ec;
            std::filesystem::remove_all(entry, ec);
        }
    }

    std::set<std::filesystem::path> before_;
};

} // namespace

TempDir::TempDir() : path_(MakeFreshFolder(std::filesystem::temp_directory_path())) {
    SScratch& scratch = Scratch();
    std::lock_guard<std::mutex> lock(scratch.mutex);
    scratch.live[path_] = getpid();
}

// A forked child that leaves by exit() destroys its parent's folders too: only their maker
// removes them.
TempDir::~TempDir() {
    pid_t owner = 0;
    {
        SScratch& scratch = Scratch();
        std::lock_guard<std::mutex> lock(scratch.mutex);
        const auto found = scratch.live.find(path_);
        if (found != scratch.live.end()) {
            owner = found->second;
            scratch.live.erase(found);
        }
    }
    if (owner != getpid())
        return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void UseScratchFolder() {
    SScratch& scratch = Scratch();
    scratch.root = MakeFreshFolder(std::filesystem::temp_directory_path());
    scratch.owner = getpid();
    setenv("TMPDIR", scratch.root.c_str(), 1);
    // Where the session has no runtime folder, the named mutexes' lock files and the desktop
    // libraries' runtime files (dconf's) would go to folders shared by every run (/tmp/velto-<uid>,
    // ~/.cache): they go with the process's folder.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/') {
        const std::filesystem::path run = scratch.root / "run";
        if (mkdir(run.c_str(), 0700) == 0)
            setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    }
    std::atexit(RemoveScratchFolder);
    testing::UnitTest::GetInstance()->listeners().Append(new ScratchSweep());
}

std::string DataFile(const std::string& name) {
    const char* root = std::getenv("VELTO_TEST_DATA");
    std::string base = root ? root : VELTO_TEST_DATA_DIR;
    return base + "/" + name;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int RunTool(const std::string& commandLine) {
    return std::system(commandLine.c_str());
}

std::vector<bool> Lz4LiteralBytes(const std::uint8_t* block, std::size_t size) {
    std::vector<bool> literal(size, false);
    std::size_t at = 0;
    // Each sequence: token, literal length bytes, literals, 2-byte offset, match length bytes.
    while (at < size) {
        const std::uint8_t token = block[at++];
        std::size_t literals = token >> 4;
        if (literals == 15) {
            std::uint8_t more = 255;
            while (more == 255 && at < size) {
                more = block[at++];
                literals += more;
            }
        }
        for (std::size_t k = 0; k < literals && at + k < size; ++k)
            literal[at + k] = true;
        at += literals;
        if (at >= size)
            break;
        at += 2;
        if ((token & 15) == 15) {
            std::uint8_t more = 255;
            while (more == 255 && at < size)
                more = block[at++];
        }
    }
    return literal;
}

} // namespace Velto::Test
