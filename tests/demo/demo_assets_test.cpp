// The demo's pictures are made by demo/make_pictures.sh (the puzzles' by demo/make_puzzles.sh,
// the workshop's by demo/make_workshop.sh) with ImageMagick and committed; each script run
// again makes every one of them pixel for pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

// The script into a new folder, compared with the committed pictures below the folder. The
// folder is one below the case's own: the puzzles' script writes beside its folder too.
void ExpectScriptMakesCommittedPictures(const std::string& script, const std::string& committedFolder,
                                        int atLeast) {
    TempDir made;
    const std::filesystem::path out = made.Path() / "out";
    std::filesystem::create_directory(out);
    ASSERT_EQ(RunTool("'" VELTO_DEMO_DIR "/" + script + "' '" + out.string() + "' >/dev/null"), 0);
    // Every picture the script makes, found in what it made, so that a new one is checked too.
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(made.Path())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png")
            continue;
        const std::string name = std::filesystem::relative(entry.path(), out).string();
        SCOPED_TRACE(name);
        ++pictures;
        int width = 0, height = 0, madeWidth = 0, madeHeight = 0;
        const auto committed = DecodePng(committedFolder + name, width, height);
        const auto again = DecodePng(entry.path().string(), madeWidth, madeHeight);
        ASSERT_FALSE(committed.empty()) << "not committed";
        EXPECT_EQ(madeWidth, width);
        EXPECT_EQ(madeHeight, height);
        EXPECT_TRUE(again == committed);
    }
    EXPECT_GE(pictures, atLeast);
}

TEST(DemoAssetsTest, ThePictureScriptsMakeTheCommittedPicturesAgain) {
    if (RunTool("command -v convert >/dev/null") != 0)
        GTEST_SKIP() << "ImageMagick is missing";
    {
        SCOPED_TRACE("make_pictures.sh");
        ExpectScriptMakesCommittedPictures("make_pictures.sh", VELTO_DEMO_DIR "/Game/pictures/", 4);
    }
    {
        SCOPED_TRACE("make_puzzles.sh");
        ExpectScriptMakesCommittedPictures("make_puzzles.sh", VELTO_DEMO_DIR "/Game/pictures/puzzles/", 5);
    }
    SCOPED_TRACE("make_workshop.sh");
    ExpectScriptMakesCommittedPictures("make_workshop.sh", VELTO_DEMO_DIR "/Game/pictures/workshop/", 8);
}

} // namespace
} // namespace Velto::Test
