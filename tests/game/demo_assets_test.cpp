// The demo's pictures are made by demo/make_pictures.sh with ImageMagick and committed; the
// script run again makes every one of them pixel for pixel.
#include <gtest/gtest.h>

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
    for (const char* name : {"background.png", "title_card.png", "main_menu.png", "inventory_bar.png"}) {
        SCOPED_TRACE(name);
        int width = 0, height = 0, madeWidth = 0, madeHeight = 0;
        const auto committed = DecodePng(VELTO_DEMO_DIR "/Game/pictures/" + std::string(name), width, height);
        const auto again = DecodePng(made.File(name), madeWidth, madeHeight);
        ASSERT_FALSE(committed.empty());
        EXPECT_EQ(madeWidth, width);
        EXPECT_EQ(madeHeight, height);
        EXPECT_TRUE(again == committed);
    }
}

} // namespace
} // namespace Velto::Test
