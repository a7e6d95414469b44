// A progress bar drawn by the real renderer (the engine core on the Direct3D 9 back end over
// OpenGL, headless on Mesa) over the demo's wide background: a dark groove, a gold bar at 0.6
// inside margins, and a frame drawn over both, each picture made by ImageMagick in the test.
// The frame equals a reviewed golden in tests/data/widgets (VELTO_WRITE_GOLDENS=1 writes it);
// apart from the golden, the bar's pixels are its picture where the layout rule puts them and
// the groove's beyond its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/test_support.h"
#include "support/wide_scene_golden.h"
#include "widgets/progress_bar.h"

namespace Velto::Test {
namespace {

constexpr int kBarTolerance = 2;

class ProgressBarGoldenTest : public WideSceneGoldenTest {
protected:
    void SetUp() override {
        WideSceneGoldenTest::SetUp();
        const struct {
            const char* file;
            const char* draw;
        } pictures[] = {
            {"pb_groove.png", "-size 200x40 xc:'#2B2D42'"},
            {"pb_bar.png", "-size 200x40 xc:'#E9C46A'"},
            {"pb_frame.png", "-size 200x40 xc:none -fill none -stroke '#F4F1DE' -strokewidth 4 -draw 'rectangle 2,2 197,37'"},
        };
        for (const auto& picture : pictures)
            ASSERT_EQ(RunTool(std::string("convert ") + picture.draw + " -depth 8 -strip -define png:exclude-chunks=date,time '" +
                              dir_.File(std::string("Game/pictures/") + picture.file) + "'"),
                      0);
    }
    void ReleaseObjects() override { bar_.reset(); }

    std::shared_ptr<CProgressBar> bar_;
};

// The bar of 800 x 160 at (112, 304) is drawn at a quarter: 200 x 40 window pixels from
// (28, 76), one per texel of the 200 x 40 pictures. Its margins of 16 are 4 pixels, and at 0.6
// the gold covers 0.6 of the 192 inner pixels: 115.2 from x = 32.
TEST_F(ProgressBarGoldenTest, TheBarFillsItsValueOfTheGrooveUnderTheFrame) {
    if (!Start("progress bar"))
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    bar_ = std::dynamic_pointer_cast<CProgressBar>(hierarchy_->NewObject("Bar", "CProgressBar", scene_));
    ASSERT_TRUE(bar_);
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Background Source", "pb_groove.png"},
             {"Bar Source", "pb_bar.png"},
             {"Foreground Source", "pb_frame.png"},
             {"Width", "800"},
             {"Height", "160"},
             {"Left Margin", "16"},
             {"Right Margin", "16"},
             {"Top Margin", "16"},
             {"Bottom Margin", "16"},
             {"Horizontal Mode", "1"},
             {"Value", "0.6"}})
        ASSERT_TRUE(bar_->FindProperty(name, "")->SetString(value)) << name;
    bar_->SetPosition({112.0f, 304.0f});
    bar_->OnLoaded();
    const SFrame frame = RenderWindow();
    ExpectGoldenFrame(frame, DataFile("widgets/progress_bar_256x192.png"), dir_.File("bar.rgba"), "progress bar",
                      kBarTolerance);
    const struct {
        const char* what;
        int x;
        int y;
        std::uint8_t rgb[3];
    } expected[] = {
        {"frame, left edge", 29, 96, {0xF4, 0xF1, 0xDE}},
        {"frame, top edge", 128, 77, {0xF4, 0xF1, 0xDE}},
        {"bar, past the frame", 34, 96, {0xE9, 0xC4, 0x6A}},
        {"bar, last whole pixel", 146, 96, {0xE9, 0xC4, 0x6A}},
        {"groove, past the bar", 148, 96, {0x2B, 0x2D, 0x42}},
        {"groove, before the frame", 221, 96, {0x2B, 0x2D, 0x42}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.what);
        const std::uint8_t* seen = PixelOf(frame, e.x, e.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[c], e.rgb[c], kBarTolerance) << "channel " << c;
    }
}

} // namespace
} // namespace Velto::Test
