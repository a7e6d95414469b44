#pragma once
// What the scratch folder's sweep (scratch_folder.cpp) and the TempDirs (test_support.cpp)
// share; the TempDirs need no test framework, so the fuzz tree's seed writers take them alone.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Velto::Test {

struct SScratch {
    std::mutex mutex;
    // This process's TempDirs and the process that made each: a case's end leaves them, as a
    // fixture's static may hold one across cases.
    std::map<std::filesystem::path, pid_t> live;
    // Empty where no suites' main made one (a benchmark that borrows a fixture).
    std::filesystem::path root;
    pid_t owner = 0;
    // Told what a tool run through RunTool left in its own temporary folder though it exited,
    // whatever its exit code (the command line, the code and the entries' names, sorted); the
    // suites' main fails the case there.
    void (*toolLeft)(const std::string& commandLine, int exitCode, const std::vector<std::string>& names) = nullptr;
};

// Never destroyed: a TempDir held by a static may be destroyed after any other static.
SScratch& Scratch();

// A folder of a fresh name in the folder given, its name starting with the prefix.
std::filesystem::path MakeFreshFolder(const std::filesystem::path& in, const std::string& prefix);

// The names the sweep knows as its children's: a TempDir made by a forked child, and the
// scratch folder of a test process a case started (which made its own in this one's).
inline constexpr const char* kChildFolderPrefix = "velto_child_";
inline constexpr const char* kScratchFolderPrefix = "velto_test_";
// The folder in the scratch folder that holds the folder each tool run of a case (RunTool) gets
// as its own.
inline constexpr const char* kToolsFolderName = "tools";
// The folder in the scratch folder where the GL driver keeps the shaders it compiled for the
// programs the process's cases start: their first start compiles them, the later ones read them.
inline constexpr const char* kShaderCacheFolderName = "shaders";

} // namespace Velto::Test
