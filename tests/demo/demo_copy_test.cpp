// A case's copy of the demo links the pictures of the process's prepared copy: a picture one
// case replaces stays its own, and a write through the link is caught before a later case plays
// on the changed picture.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/demo_copy.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

constexpr char kPicture[] = "Game/pictures/coin.png";

nlink_t LinksOf(const std::string& path) {
    struct stat entry;
    return stat(path.c_str(), &entry) == 0 ? entry.st_nlink : 0;
}

TEST(DemoCopyTest, APictureReplacedInOneCopyLeavesTheNextCopysAsShipped) {
    const std::string shipped = ReadFileBytes(VELTO_DEMO_DIR "/" + std::string(kPicture));
    ASSERT_FALSE(shipped.empty()) << kPicture << " is not in demo/";
    const TempDir first;
    ASSERT_EQ(CopyDemoWithFonts(first.Path()), "");
    ASSERT_GT(LinksOf(first.File(kPicture)), 1u) << "the copy's picture is no link to the prepared copy's";
    WriteFileBytes(first.File(kPicture), "not a picture");
    EXPECT_EQ(ReadFileBytes(first.File(kPicture)), "not a picture");
    EXPECT_EQ(PreparedDemoChanges(), "");

    const TempDir second;
    ASSERT_EQ(CopyDemoWithFonts(second.Path()), "");
    EXPECT_EQ(ReadFileBytes(second.File(kPicture)), shipped);
    // A copy over an earlier one (a case that restarts from its SetUp) brings the picture back.
    ASSERT_EQ(CopyDemoWithFonts(first.Path()), "");
    EXPECT_EQ(ReadFileBytes(first.File(kPicture)), shipped);
}

TEST(DemoCopyTest, AWriteThroughALinkFailsTheCaseAndTheNextCopy) {
    const TempDir copy;
    ASSERT_EQ(CopyDemoWithFonts(copy.Path()), "");
    const std::string picture = copy.File(kPicture);
    const std::string shipped = ReadFileBytes(picture);
    struct stat before;
    ASSERT_EQ(stat(picture.c_str(), &before), 0);
    {
        std::ofstream through(picture, std::ios::binary | std::ios::trunc);
        through << "written in place";
    }
    const std::string changed = PreparedDemoChanges();
    const std::string next = CopyDemoWithFonts(TempDir().Path());
    // The prepared copy's bytes and time as listed, for the process's later cases.
    {
        std::ofstream back(picture, std::ios::binary | std::ios::trunc);
        back << shipped;
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, picture.c_str(), times, 0), 0);
    ASSERT_EQ(PreparedDemoChanges(), "");

    EXPECT_NE(changed.find("coin.png changed"), std::string::npos) << changed;
    EXPECT_NE(next.find("coin.png changed"), std::string::npos) << next;
}

} // namespace
} // namespace Velto::Test
