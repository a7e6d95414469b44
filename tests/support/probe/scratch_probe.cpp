// A suite whose cases leave folders in the temporary folder as a case's children and programs
// can (a forked child that ends with _exit, a death test's child, a program killed), run by
// tests/scripts/scratch_test.py to see that the suites' main removes them at each case's end.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_state.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

// A folder a static holds across cases, made in the first case that asks for it.
const TempDir& Kept() {
    static const TempDir kept;
    return kept;
}

// What the temporary folder holds besides the process's runtime folder and the kept folder.
std::vector<std::string> Left() {
    const std::filesystem::path kept = Kept().Path();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        if (entry.path().filename() != "run" && entry.path().filename() != kShaderCacheFolderName && entry.path() != kept)
            left.push_back(entry.path().filename().string());
    return left;
}

void MakeAFolderAndDie() {
    TempDir dir;
    WriteFileBytes(dir.File("left.txt"), "child");
    std::abort();
}

// Each leaves its child's folder behind until its end: they must find it there, or they left
// nothing for the sweep to remove.
TEST(ScratchProbeDeathTest, AForkedChildThatDiesLeavesItsFolder) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_DEATH(MakeAFolderAndDie(), "");
    EXPECT_EQ(Left().size(), 1u);
}

// The child runs the program afresh: its own scratch folder is left inside this one's.
TEST(ScratchProbeDeathTest, AChildStartedAfreshThatDiesLeavesItsScratchFolder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(MakeAFolderAndDie(), "");
    EXPECT_EQ(Left().size(), 1u);
}

TEST(ScratchProbe, AForkedChildThatEndsWithExitLeavesItsFolder) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TempDir dir;
        WriteFileBytes(dir.File("left.txt"), "child");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Left().size(), 1u);
}

// The child's exit runs the static destructors and the exit handlers: the folders they hold
// are still the parent's.
TEST(ScratchProbe, AForkedChildLeavingByExitLeavesItsParentsFolders) {
    WriteFileBytes(Kept().File("kept.txt"), "kept");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        std::exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFileBytes(Kept().File("kept.txt")), "kept");
}

TEST(ScratchProbe, AKilledProgramLeavesWhatItMade) {
    EXPECT_NE(RunTool("sh -c 'mktemp -d >/dev/null && kill -KILL $$'"), 0);
    EXPECT_EQ(Left().size(), 1u);
}

// A tool that exits 0 and leaves a file in its temporary folder fails the case, naming the file;
// two runs side by side each get a folder of their own.
TEST(ScratchProbe, AToolThatSucceedsAndLeavesAFileFailsTheCase) {
    EXPECT_EQ(RunTool("mktemp \"$TMPDIR/left_by_tool.XXXXXX\" >/dev/null"), 0);
    EXPECT_EQ(RunTool("f=$(mktemp) && rm \"$f\""), 0);
    EXPECT_EQ(Left(), std::vector<std::string>{"tools"});
}

// A tool that fails is held to the same: what it leaves there fails the case too.
TEST(ScratchProbe, AToolThatFailsAndLeavesAFileFailsTheCase) {
    EXPECT_EQ(RunTool("mktemp \"$TMPDIR/left_by_failing_tool.XXXXXX\" >/dev/null; exit 1") >> 8, 1);
}

// What the case's own process leaves is named by the sweep, and fails the run (the children's
// folders above are not named): a leak of the code under test.
TEST(ScratchProbe, ACaseThatLeavesAFileOfItsOwnIsNamed) {
    WriteFileBytes((std::filesystem::temp_directory_path() / "leaked.txt").string(), "left");
    std::filesystem::create_directory(std::filesystem::temp_directory_path() / "leaked_folder");
}

TEST(ScratchProbe, ACaseFindsNothingOfTheEarlierOnesButWhatTheProcessHolds) {
    EXPECT_EQ(Left(), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(Kept().File("kept.txt")), "kept");
}

} // namespace
} // namespace Velto::Test
