// The decorative cable above the workshop's workbench, on the real renderer: the workshop
// entered by input, the cable falls from a straight line and sways into a sag between its two
// hooks; after 120 frames its main strip carries a whole strip of triangles and the frame
// matches its golden. No data of the workshop asks for the glow, so the additive strip stays
// off until it is switched on.
#include <gtest/gtest.h>

#include "hierarchy/gfx_interfaces.h"
#include "minigames/cables/cable_cord.h"
#include "minigames/cables/physics_cable_object.h"
#include "reflection/rtti_cast.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/puzzle_game.h"
#include "support/test_support.h"

#include <array>
#include <cmath>
#include <string>

namespace Velto::Test {
namespace {

// The hooks' top-left corners and the cable's ends, in the workshop's unscrolled frame.
constexpr int kLeftHookX = 364, kRightHookX = 604, kHookY = 346;
constexpr float kLeftEndX = 380.0f, kRightEndX = 620.0f, kEndY = 370.0f;
// The workbench picture's top edge: the cable hangs above it.
constexpr float kWorkbenchTop = 440.0f;

class CablePlayTest : public PuzzleGame {};

TEST_F(CablePlayTest, TheCableAboveTheWorkbenchSettlesIntoASagBetweenItsHooks) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheWorkshop()) << Current();
    const auto cable = Find<CPhysicsCableObject>("Scene.Scroller.Cable");
    ASSERT_TRUE(cable);
    ASSERT_TRUE(cable->GetCord());
    ASSERT_TRUE(cable->GetMainStrip());
    EXPECT_TRUE(cable->IsNoInput());
    Frames(120);
    const auto& particles = cable->GetCord()->GetParticles();
    ASSERT_EQ(particles.size(), 40u);
    // The ends on the middles of the widget's left and right edges, inside the hooks.
    EXPECT_EQ(particles.front().position.x, kLeftEndX);
    EXPECT_EQ(particles.front().position.y, kEndY);
    EXPECT_EQ(particles.back().position.x, kRightEndX);
    EXPECT_EQ(particles.back().position.y, kEndY);
    // Longer than the gap: it hangs below its ends, lowest near the middle, clear of the bench.
    const float middle = particles[20].position.y;
    EXPECT_GT(middle, kEndY + 30.0f);
    EXPECT_LT(middle, kWorkbenchTop);
    EXPECT_GT(middle, particles[5].position.y);
    EXPECT_GT(middle, particles[35].position.y);
    // Every edge pair lies 10 units apart, across the rope.
    for (const SCordParticle& p : particles) {
        EXPECT_NEAR(std::hypot(p.edgeB.x - p.edgeA.x, p.edgeB.y - p.edgeA.y), 10.0f, 0.5f);
        EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y));
    }
    EXPECT_EQ(cable->GetMainStrip()->GetPrimitiveCount(), 78u);
    ASSERT_TRUE(cable->GetAdditiveStrip());
    EXPECT_FALSE(cable->IsAdditiveVisible());
    EXPECT_FALSE(cable->GetAdditiveStrip()->IsVisible());

    const SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    ExpectGoldenFrame(frame, DataFile("demo/workshop_cable_1024x768.png"), dir_.File("cable.rgba"),
                      "the cable above the workbench", 3);
    // The cord's dark brown "#3A2F25" or its brass stripes "#B5892E" under the lowest point.
    const int x = static_cast<int>(std::lround(particles[20].position.x));
    const int y = static_cast<int>(std::lround(particles[20].position.y));
    const std::uint8_t* cord = PixelOf(frame, x, y);
    const bool brown = std::abs(cord[0] - 0x3A) <= 8 && std::abs(cord[1] - 0x2F) <= 8 && std::abs(cord[2] - 0x25) <= 8;
    const bool brass = std::abs(cord[0] - 0xB5) <= 8 && std::abs(cord[1] - 0x89) <= 8 && std::abs(cord[2] - 0x2E) <= 8;
    EXPECT_TRUE(brown || brass) << int{cord[0]} << "," << int{cord[1]} << "," << int{cord[2]};
    // The hooks' pictures, as ImageMagick decodes them, over the wall above where the cord
    // passes through them.
    const std::string pictures = VELTO_DEMO_DIR "/Game/pictures/";
    const SPicture wall = ReadPicture(pictures + "workshop/workshop.png", dir_.File("wall"));
    const SPicture hook = ReadPicture(pictures + "puzzles/cables/cable_hook.png", dir_.File("hook"));
    ASSERT_EQ(wall.width, 1024);
    ASSERT_EQ(hook.width, 32);
    const SFrame background{wall.width, wall.height, wall.rgba};
    for (const int left : {kLeftHookX, kRightHookX}) {
        SPicturePlacement placement;
        placement.left = left;
        placement.top = kHookY;
        placement.right = left + 32.0;
        placement.bottom = kHookY + 40.0;
        placement.clip = {left, kHookY, left + 32, static_cast<int>(kEndY) - 8};
        EXPECT_GT(ExpectPictureBlended(frame, background, hook, placement, Blended(EBlend::Normal), 3, "a hook"), 60)
            << left;
    }

    // Shown, the additive strip takes the same strip at once.
    cable->SetAdditiveVisible(true);
    Frames(2);
    EXPECT_EQ(cable->GetAdditiveStrip()->GetPrimitiveCount(), 78u);
    EXPECT_TRUE(cable->GetAdditiveStrip()->IsVisible());
}

} // namespace
} // namespace Velto::Test
