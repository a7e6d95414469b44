// The decorative cable above the Extras' magic square, on the real renderer: opened by input,
// it falls from a straight line and sways into a sag between its two hooks; after 120 frames
// both of its strips carry a whole strip of triangles and the frame matches its golden.
#include <gtest/gtest.h>

#include "hierarchy/gfx_interfaces.h"
#include "minigames/cables/cable_cord.h"
#include "minigames/cables/physics_cable_object.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <array>
#include <cmath>

namespace Velto::Test {
namespace {

// The second page's first tile, at (32, 32).
constexpr int kSquareTileX = 132 + 32 + 48, kSquareTileY = 60 + 32 + 36;

class CablePlayTest : public PuzzleGame {};

TEST_F(CablePlayTest, TheCableAboveTheSquareSettlesIntoASagWithBothStripsFilled) {
    if (!OpenPuzzle("PZ_MagicSquare", kSquareTileX, kSquareTileY, "Scene.Square", 2))
        return;
    const auto cable = Find<CPhysicsCableObject>("Scene.Cable");
    ASSERT_TRUE(cable);
    ASSERT_TRUE(cable->GetCord());
    ASSERT_TRUE(cable->GetMainStrip());
    Frames(120);
    const auto& particles = cable->GetCord()->GetParticles();
    ASSERT_EQ(particles.size(), 40u);
    // The ends on the middles of the widget's left and right edges, (212, 84) and (812, 84).
    EXPECT_EQ(particles.front().position.x, 212.0f);
    EXPECT_EQ(particles.front().position.y, 84.0f);
    EXPECT_EQ(particles.back().position.x, 812.0f);
    EXPECT_EQ(particles.back().position.y, 84.0f);
    // Longer than the gap: it hangs below its ends, lowest near the middle.
    const float middle = particles[20].position.y;
    EXPECT_GT(middle, 100.0f);
    EXPECT_GT(middle, particles[5].position.y);
    EXPECT_GT(middle, particles[35].position.y);
    // Every edge pair lies 10 units apart, across the rope.
    for (const SCordParticle& p : particles) {
        EXPECT_NEAR(std::hypot(p.edgeB.x - p.edgeA.x, p.edgeB.y - p.edgeA.y), 10.0f, 0.5f);
        EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y));
    }
    EXPECT_EQ(cable->GetMainStrip()->GetPrimitiveCount(), 78u);
    ExpectFrame("magic_square_cable");
    // The cord's dark brown "#3A2F25" under the rope's lowest point.
    const int x = static_cast<int>(std::lround(particles[20].position.x));
    const int y = static_cast<int>(std::lround(particles[20].position.y));
    const std::array<int, 3> cord = PixelAt(x, y);
    const bool brown = std::abs(cord[0] - 0x3A) <= 8 && std::abs(cord[1] - 0x2F) <= 8 && std::abs(cord[2] - 0x25) <= 8;
    const bool brass = std::abs(cord[0] - 0xB5) <= 8 && std::abs(cord[1] - 0x89) <= 8 && std::abs(cord[2] - 0x2E) <= 8;
    EXPECT_TRUE(brown || brass) << cord[0] << "," << cord[1] << "," << cord[2];

    // Shown, the additive strip takes the same strip at once.
    ASSERT_TRUE(cable->GetAdditiveStrip());
    cable->SetAdditiveVisible(true);
    Frames(2);
    EXPECT_EQ(cable->GetAdditiveStrip()->GetPrimitiveCount(), 78u);
    EXPECT_TRUE(cable->GetAdditiveStrip()->IsVisible());
}

} // namespace
} // namespace Velto::Test
