// The demo's pictures are made by demo/make_pictures.sh with ImageMagick and committed; the
// script run again makes every one of them pixel for pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

TEST(DemoAssetsTest, ThePictureScriptMakesTheCommittedPicturesAgain) {
    if (RunTool("command -v convert >/dev/null") != 0)
        GTEST_SKIP() << "ImageMagick is missing";
    TempDir made;
    ASSERT_EQ(RunTool("'" VELTO_DEMO_DIR "/make_pictures.sh' '" + made.Path().string() + "' >/dev/null"), 0);
    // Every picture the script makes, found in what it made, so that a new one is checked too.
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(made.Path())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png")
            continue;
        const std::string name = std::filesystem::relative(entry.path(), made.Path()).string();
        SCOPED_TRACE(name);
        ++pictures;
        int width = 0, height = 0, madeWidth = 0, madeHeight = 0;
        const auto committed = DecodePng(VELTO_DEMO_DIR "/Game/pictures/" + name, width, height);
        const auto again = DecodePng(entry.path().string(), madeWidth, madeHeight);
        ASSERT_FALSE(committed.empty()) << "not committed";
        EXPECT_EQ(madeWidth, width);
        EXPECT_EQ(madeHeight, height);
        EXPECT_TRUE(again == committed);
    }
    EXPECT_GE(pictures, 4);
}

} // namespace
} // namespace Velto::Test
