// A rotor of five cards drawn by the real renderer: the engine core on the Direct3D 9 back end
// over OpenGL (headless on Mesa), over the demo's wide background. The cards are made by
// ImageMagick in the test. The frames read back at rest and mid-turn, where the turned cards
// show the perspective divide, equal reviewed goldens in tests/data/widgets;
// VELTO_WRITE_GOLDENS=1 writes them. Apart from the goldens, the card pictures are found where
// the rotor's layout rule places them.
#include <gtest/gtest.h>

#include <cmath>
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
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/scene_owner_double.h"
#include "support/test_support.h"
#include "support/wide_scene_golden.h"
#include "widgets/rotor.h"

namespace Velto::Test {
namespace {

constexpr int kTolerance = 2;

class RotorRenderTest : public WideSceneGoldenTest {
protected:
    void SetUp() override {
        WideSceneGoldenTest::SetUp();
        // Five cards, each its own colour with a light frame and a dark stripe near the top.
        const char* colours[] = {"#C0392B", "#2980B9", "#27AE60", "#8E44AD", "#D35400"};
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(RunTool("convert -size 60x100 xc:'" + std::string(colours[i]) +
                              "' -fill none -stroke '#F4F1DE' -strokewidth 4 -draw 'rectangle 2,2 57,97' "
                              "-stroke none -fill '#1C2541' -draw 'rectangle 10,14 49,24' -depth 8 -strip "
                              "-define png:exclude-chunks=date,time '" +
                              dir_.File("Game/pictures/rotor_card" + std::to_string(i) + ".png") + "'"),
                      0);
    }

    void ReleaseObjects() override {
        rotor_.reset();
    }

    bool Start() { return WideSceneGoldenTest::Start("rotor"); }

    // The rotor fills the scene (1024 x 768, drawn at a quarter): cards of 240 x 400 on a
    // ring of radius 360.
    void MakeRotor() {
        rotor_ = std::dynamic_pointer_cast<CRotor>(hierarchy_->NewObject("Rotor", "CRotor", scene_));
        ASSERT_TRUE(rotor_);
        rotor_->SetWidth(1024.0f);
        rotor_->SetHeight(768.0f);
        rotor_->radius = 360.0f;
        rotor_->deviation = 25.0f;
        rotor_->imageSize = {240.0f, 400.0f};
        rotor_->overImageSize = {240.0f, 400.0f};
        rotor_->activeSize = {240.0f, 400.0f};
        rotor_->autoScrollEnabled = false;
        for (int i = 0; i < 5; ++i) {
            auto element = std::dynamic_pointer_cast<CRotorElement>(
                hierarchy_->NewObject("Elements_" + std::to_string(i), "CRotorElement", rotor_));
            ASSERT_TRUE(element);
            element->image = "rotor_card" + std::to_string(i) + ".png";
        }
        rotor_->OnLoaded();
        ASSERT_EQ(rotor_->GetSlotCount(), 10);
    }

    std::shared_ptr<CRotor> rotor_;
};

// The layout rule (three keys, R = 2): key 1 lies sin(pi/6) * 360 = 180 from the centre, turned
// by 25 degrees at scale 1 + (0.3 - 1) / 3. A card's centre is projected onto (side * x + W / 2,
// H / 2) whatever its turn, and the scene is drawn at a quarter.
TEST_F(RotorRenderTest, FiveCardsAtRestAndMidTurn) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    MakeRotor();
    const SFrame rest = RenderWindow();
    ExpectGoldenFrame(rest, DataFile("widgets/rotor_rest_256x192.png"), dir_.File("rest.rgba"), "rotor_rest",
                      kTolerance);
    // At rest the front card is key 0, unturned at full size: its 240 x 400 centred on (512, 384)
    // is 60 x 100 window pixels from (98, 46), one per texel of the 60 x 100 picture.
    const SPicture front = ReadPicture(dir_.File("Game/pictures/rotor_card0.png"), dir_.File("card.rgba"));
    ASSERT_EQ(front.width, 60);
    SPicturePlacement placed{98, 46, 158, 146};
    EXPECT_GT(ExpectPictureBlended(rest, rest, front, placed, Blended(EBlend::Normal), kTolerance, "front card"),
              4000);

    rotor_->SetPosition(0.5f);
    const SFrame turn = RenderWindow();
    ExpectGoldenFrame(turn, DataFile("widgets/rotor_turn_256x192.png"), dir_.File("turn.rgba"), "rotor_turn",
                      kTolerance);
    // Half a slot on, cards 0 and 1 lie at offsets -0.5 and +0.5: sin(pi/4) of the way to key 1,
    // their centres at 512 -+ 0.7071 * 180 and 384. The right one is drawn over the left one.
    const double x = std::sin(std::acos(-1.0) / 4) * 180.0;
    const std::pair<double, int> centres[] = {{512.0 - x, 0}, {512.0 + x, 1}};
    for (const auto& [centreX, card] : centres) {
        const SPicture picture = ReadPicture(dir_.File("Game/pictures/rotor_card" + std::to_string(card) + ".png"),
                                             dir_.File("card.rgba"));
        ASSERT_EQ(picture.width, 60);
        const std::uint8_t* body = picture.At(30, 50);
        const int cx = static_cast<int>(std::floor(centreX / 4.0));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const std::uint8_t* seen = PixelOf(turn, cx + dx, 96 + dy);
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(seen[c], body[c], kTolerance)
                        << "card " << card << " at (" << cx + dx << ", " << 96 + dy << ") channel " << c;
            }
    }
}

} // namespace
} // namespace Velto::Test
