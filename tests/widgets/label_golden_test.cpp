// A label drawn by the real renderer: the engine core on the Direct3D 9 back end over
// OpenGL (headless on Mesa) with the demo's fonts, over the demo's wide background. The
// frame read back equals a reviewed golden in tests/data/widgets; VELTO_WRITE_GOLDENS=1
// writes it. Apart from the golden, each line's ink is where FreeType's own layout of it puts it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "scene/wide_scene_2d.h"
#include "support/freetype_ink.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/scene_owner_double.h"
#include "support/test_support.h"
#include "support/wide_scene_golden.h"
#include "widgets/label.h"

namespace Velto::Test {
namespace label_golden {
namespace {

constexpr int kTolerance = 2;

class LabelGoldenTest : public WideSceneGoldenTest {
protected:
    void ReleaseObjects() override {
        label_.reset();
    }

    bool Start() { return WideSceneGoldenTest::Start("label"); }

    std::shared_ptr<CLabel> label_;
};

TEST_F(LabelGoldenTest, WrappedCentredLinesInTheTitleFont) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    label_ = std::dynamic_pointer_cast<CLabel>(hierarchy_->NewObject("Title", "CLabel", scene_));
    ASSERT_TRUE(label_);
    label_->SetPosition({112.0f, 184.0f});
    label_->SetWidth(800.0f);
    label_->SetHeight(400.0f);
    label_->SetFontName("Title");
    label_->SetHorizontalAlign(2);
    label_->SetVerticalAlign(2);
    label_->SetPlainText("Labels wrap their words and centre every line in the box");
    ASSERT_GE(label_->GetLineCount(), 2u);
    const SFrame frame = RenderWindow();
    ExpectGoldenFrame(frame, DataFile("widgets/label_title_256x192.png"), dir_.File("frame.rgba"), "label_title",
                      kTolerance);

    // Apart from the golden: the lines as FreeType lays out DejaVu Serif Bold at 32 points. The
    // first line, with the space that ends it, fits the 800 of the box and one more word would
    // not. Each line is centred by its advances, the two-line block by the line height in the
    // 400, each baseline an ascender below its line's top; the scene is drawn at a quarter and
    // the shadow adds half a pixel to the right and below.
    const std::string face = dir_.File("Game/fonts/DejaVuSerif-Bold.ttf");
    const std::string lines[] = {"Labels wrap their words and ", "centre every line in the box"};
    ASSERT_LE(FreeTypeLineInk(face, 32, lines[0]).advance, 800);
    ASSERT_GT(FreeTypeLineInk(face, 32, lines[0] + "centre").advance, 800);
    label_->Hide();
    const std::vector<SInkBand> bands = InkBands(frame, RenderWindow(), 40);
    ASSERT_EQ(bands.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const SLineInk ink = FreeTypeLineInk(face, 32, lines[i]);
        ASSERT_LT(ink.left, ink.right);
        const int g = ink.lineHeight;
        const double x = 112 + (800 - ink.advance) / 2;
        const double baseline = 184 + i * g + (400 - g - g) / 2 + ink.ascender;
        const SInkBand& band = bands[static_cast<std::size_t>(i)];
        EXPECT_NEAR(band.left, (x + ink.left) / 4.0, 1.0) << lines[i];
        EXPECT_NEAR(band.right, (x + ink.right + 2.0) / 4.0, 1.0) << lines[i];
        EXPECT_NEAR(band.top, (baseline - ink.top) / 4.0, 1.0) << lines[i];
        EXPECT_NEAR(band.bottom, (baseline - ink.bottom + 2.0) / 4.0, 1.0) << lines[i];
    }
}

} // namespace
} // namespace label_golden
} // namespace Velto::Test
