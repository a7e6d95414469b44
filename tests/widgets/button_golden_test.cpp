// A button drawn by the real renderer: the engine core on the Direct3D 9 back end over
// OpenGL (headless on Mesa) with the demo's DejaVu fonts through FreeType. The caption sits
// where its measured width puts it, and the frame read back equals a reviewed golden in
// tests/data/widgets; VELTO_WRITE_GOLDENS=1 writes it. Apart from the golden, the picture is
// checked against the blend rule and the caption's ink against FreeType alone.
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
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "scene/wide_scene_2d.h"
#include "support/freetype_ink.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/scene_owner_double.h"
#include "support/test_support.h"
#include "support/wide_scene_golden.h"
#include "widgets/button.h"

namespace Velto::Test {
namespace button_golden {
namespace {

constexpr int kTolerance = 2;

class ButtonGoldenTest : public WideSceneGoldenTest {
protected:
    void ReleaseObjects() override {
        button_.reset();
    }

    bool Start() { return WideSceneGoldenTest::Start("button"); }

    std::shared_ptr<CButton> button_;
};

TEST_F(ButtonGoldenTest, HoveredButtonWithACentredDejaVuCaption) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    button_ = std::dynamic_pointer_cast<CButton>(hierarchy_->NewObject("Play", "CButton", scene_));
    ASSERT_TRUE(button_);
    button_->SetPosition({312.0f, 304.0f});
    button_->SetWidth(400.0f);
    button_->SetHeight(160.0f);
    const auto set = [&](const char* name, const std::string& value) {
        const std::shared_ptr<IProperty> property = button_->FindProperty(name, "");
        ASSERT_TRUE(property) << name;
        EXPECT_TRUE(property->SetString(value)) << name;
    };
    set("Texture Name (up)", "title_card.png");
    set("Font Name", "Title");
    set("Caption", "Play the demo");
    button_->FindProperty("Text Color", "")->SetColor({1.0f, 0.9f, 0.4f, 1.0f});
    button_->FindProperty("Image Color", "")->SetColor({0.6f, 0.6f, 0.6f, 1.0f});
    button_->MouseEnter(nullptr, {});
    const std::shared_ptr<IGfxText2D> caption = button_->GetCaptionText();
    ASSERT_TRUE(caption);
    const float width = caption->GetWidth();
    ASSERT_GT(width, 100.0f) << "measured through FreeType";
    RenderWindow();
    const Matrix4* placed = caption->GetMatrix();
    ASSERT_TRUE(placed);
    EXPECT_EQ((*placed)(3, 0), static_cast<float>(static_cast<int>(0.5f * (400.0f - width) + 0.5f)));
    EXPECT_EQ((*placed)(3, 1),
              static_cast<float>(static_cast<int>(0.5f * (160.0f - caption->GetFontHeight()) + 0.5f)));
    const SFrame frame = RenderWindow();
    ExpectGoldenFrame(frame, DataFile("widgets/button_caption_256x192.png"), dir_.File("frame.rgba"),
                      "button_caption", kTolerance);

    // Apart from the golden. Without its caption, the picture fills the button's 400 x 160 from
    // (312, 304), a quarter in the window, opaque (the default blend mode) and times the image
    // colour.
    const SPicture card = ReadPicture(dir_.File("Game/pictures/title_card.png"), dir_.File("card.rgba"));
    ASSERT_EQ(card.width, 400);
    set("Caption", "");
    const SFrame uncaptioned = RenderWindow();
    const SPicturePlacement picture{78, 76, 178, 116};
    EXPECT_GT(ExpectPictureBlended(uncaptioned, uncaptioned, card, picture,
                                   Blended(EBlend::Opaque, {153, 153, 153, 255}), kTolerance, "button picture"),
              1500);
    // The caption is FreeType's line of DejaVu Serif Bold at 32 points, centred by its advances
    // and its ascender less descender, the baseline an ascender below the top; its shadow adds
    // half a pixel to the right and below.
    const SLineInk ink = FreeTypeLineInk(dir_.File("Game/fonts/DejaVuSerif-Bold.ttf"), 32, "Play the demo");
    ASSERT_LT(ink.left, ink.right);
    EXPECT_EQ(width, static_cast<float>(ink.advance));
    const std::vector<SInkBand> bands = InkBands(frame, uncaptioned, 40);
    ASSERT_EQ(bands.size(), 1u);
    const double origin = 312.0 + static_cast<int>(0.5 * (400.0 - ink.advance) + 0.5);
    EXPECT_NEAR(bands[0].left, (origin + ink.left) / 4.0, 1.0);
    EXPECT_NEAR(bands[0].right, (origin + ink.right + 2.0) / 4.0, 1.0);
    const double baseline =
        304.0 + static_cast<int>(0.5 * (160.0 - (ink.ascender - ink.descender)) + 0.5) + ink.ascender;
    EXPECT_NEAR(bands[0].top, (baseline - ink.top) / 4.0, 1.0);
    EXPECT_NEAR(bands[0].bottom, (baseline - ink.bottom + 2.0) / 4.0, 1.0);
}

} // namespace
} // namespace button_golden
} // namespace Velto::Test
