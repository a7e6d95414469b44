// The workshop's stove fire, played through the demo: a looped effect that starts with the
// first visit and burns in its corner of the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "game/effects/particle_effect_2d.h"
#include "hierarchy/matrix4.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"

namespace Velto {
namespace {

class DemoFireTest : public Velto::Test::DemoGame {};

TEST_F(DemoFireTest, TheStoveFireBurnsFromTheFirstVisit) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheWorkshop()) << Current();
    const auto fire = Find<CParticleEffect2D>("Scene.Scroller.Stove fire");
    ASSERT_TRUE(fire);
    EXPECT_TRUE(fire->IsPlaying());
    EXPECT_TRUE(fire->IsLooped());
    EXPECT_FALSE(fire->IsAnimating()) << "a looped fire never ends by itself";
    Frames(20);
    ASSERT_EQ(fire->GetState().containers.size(), 2u);
    ASSERT_EQ(fire->GetGfxEmitters().size(), 2u);
    const auto& flames = fire->GetState().containers[0].render;
    EXPECT_FALSE(flames.empty());
    EXPECT_FALSE(fire->GetState().containers[1].render.empty()) << "the smoke rises after its start";

    // The flames rise from the stove: above the origin, warm where they are thickest.
    const Matrix4 world = fire->GetWorldMatrix();
    float top = 1e9f;
    for (const SParticleRenderData& p : flames)
        top = std::min(top, p.x * world(0, 1) + p.y * world(1, 1) + world(3, 1));
    EXPECT_LT(top, world(3, 1) - 10.0f);
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    int warm = 0;
    for (int y = static_cast<int>(world(3, 1)) - 40; y <= static_cast<int>(world(3, 1)) + 4; ++y) {
        for (int x = static_cast<int>(world(3, 0)) - 16; x <= static_cast<int>(world(3, 0)) + 16; ++x) {
            const std::uint8_t* pixel = Velto::Test::PixelOf(frame, x, y);
            warm += pixel[0] > 200 && pixel[0] > pixel[2] + 80 ? 1 : 0;
        }
    }
    EXPECT_GT(warm, 20) << "flame colour over the floor boards";
}

} // namespace
} // namespace Velto
