#include "support/scratch_folder.h"

#include "support/scratch_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <system_error>

namespace Velto::Test {
namespace {

bool IsLive(const std::filesystem::path& path) {
    SScratch& scratch = Scratch();
    std::lock_guard<std::mutex> lock(scratch.mutex);
    return scratch.live.count(path) != 0;
}

std::set<std::filesystem::path> EntriesOf(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> entries;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.insert(it->path());
    return entries;
}

// Filled on the main thread, at the cases' ends.
std::vector<std::string>& Leaks() {
    static std::vector<std::string>* leaks = new std::vector<std::string>();
    return *leaks;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// What a child of the case made: a forked child's TempDir, the scratch folder of a test
// process the case started, and whatever the tools it ran left in their own folder.
bool IsAChildsEntry(const std::filesystem::path& entry) {
    const std::string name = entry.filename().string();
    return StartsWith(name, kChildFolderPrefix) || StartsWith(name, kScratchFolderPrefix) ||
           name == kToolsFolderName;
}

// The process's runtime folder and its programs' shader cache, made before the first case.
bool IsTheRuntimeFolder(const std::filesystem::path& entry) {
    return entry.filename() == "run" || entry.filename() == kShaderCacheFolderName;
}

// Only the process that made the folder removes it: a forked child leaving by exit() must not
// take it from its parent. What the process's own code made after the last case (a background
// thread's file, a static's at the exit) is named too.
void RemoveScratchFolder() {
    SScratch& scratch = Scratch();
    if (scratch.root.empty() || scratch.owner != getpid())
        return;
    for (const std::filesystem::path& entry : EntriesOf(scratch.root)) {
        if (!IsTheRuntimeFolder(entry) && !IsLive(entry) && !IsAChildsEntry(entry))
            std::printf("[ SCRATCH  ] the process left %s in the temporary folder after its last case; removed\n",
                        entry.filename().c_str());
    }
    std::fflush(stdout);
    std::error_code ec;
    std::filesystem::remove_all(scratch.root, ec);
}

// At each case's end, removes what the case left in the scratch folder that no TempDir of this
// process holds. Its children cannot always remove theirs (a forked child that ended with
// _exit or died on purpose, a test process or program the case started and killed, a tool);
// anything else the case's own process made and left is named, as a leak of the code under
// test or of the case.
class ScratchSweep : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { before_ = EntriesOf(Scratch().root); }
    void OnTestEnd(const testing::TestInfo& test) override {
        SScratch& scratch = Scratch();
        if (scratch.owner != getpid())
            return;
        const std::filesystem::path tools = scratch.root / kToolsFolderName;
        for (const std::filesystem::path& entry : EntriesOf(scratch.root)) {
            if (entry == tools) {
                std::error_code ec;
                std::filesystem::remove_all(tools, ec);
                continue;
            }
            if (before_.count(entry) != 0 || IsLive(entry))
                continue;
            if (!IsAChildsEntry(entry)) {
                std::printf("[ SCRATCH  ] %s.%s left %s in the temporary folder; removed\n", test.test_suite_name(),
                            test.name(), entry.filename().c_str());
                Leaks().push_back(std::string(test.test_suite_name()) + "." + test.name() + " left " +
                                  entry.filename().string());
            }
            std::error_code ec;
            std::filesystem::remove_all(entry, ec);
        }
    }

    std::set<std::filesystem::path> before_;
};

// A temporary file that a tool which exited, succeeding or failing, did not remove: a leak of the
// program (the game's own tools among them) or of the command line.
void FailForWhatAToolLeft(const std::string& commandLine, int exitCode, const std::vector<std::string>& names) {
    std::string listed;
    for (const std::string& name : names)
        listed += (listed.empty() ? "" : ", ") + name;
    ADD_FAILURE() << "a tool run exited " << exitCode << " and left " << listed
                  << " in its temporary folder; removed. The run: " << commandLine;
}

} // namespace

std::vector<std::string> ScratchLeaks() { return Leaks(); }

void UseScratchFolder() {
    SScratch& scratch = Scratch();
    scratch.root = MakeFreshFolder(std::filesystem::temp_directory_path(), kScratchFolderPrefix);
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
    mkdir((scratch.root / kShaderCacheFolderName).c_str(), 0700);
    scratch.toolLeft = &FailForWhatAToolLeft;
    std::atexit(RemoveScratchFolder);
    testing::UnitTest::GetInstance()->listeners().Append(new ScratchSweep());
}

} // namespace Velto::Test
