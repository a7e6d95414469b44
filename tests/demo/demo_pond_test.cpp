// The garden's pond, played through the demo: two frames a second apart by frame count (twenty
// frames of 0.05 s). The water's time has moved on by exactly that second, the leaf its probe
// floats has moved and sits where the probe's height-field point projects through the
// surface's transform, worked out here, and the second frame equals its golden, with the leaf's
// own colour ("#D9A441" of demo/make_pictures.sh) at its centre.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/effects/fluid_surface.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "widgets/panel.h"

namespace Velto {
namespace {

class DemoPondTest : public Velto::Test::DemoGame {};

TEST_F(DemoPondTest, TheLeafRidesTheRipplesOfThePond) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto pond = Find<CFluidSurface>("Scene.Pond");
    const auto leaf = Find<CPanel>("Scene.Pond.Leaf");
    ASSERT_TRUE(pond && pond->GetWaterMesh());
    ASSERT_TRUE(leaf);
    ASSERT_EQ(pond->GetWaves().size(), 2u) << "the two generators replace the built-in waves";

    const float startTime = pond->GetTime();
    const vec2 start = leaf->GetPositionAbsolute();
    Frames(20);
    EXPECT_NEAR(pond->GetTime() - startTime, 1.0f, 1e-4f);
    const vec2 end = leaf->GetPositionAbsolute();
    EXPECT_GT(std::hypot(end.x - start.x, end.y - start.y), 0.05f) << "the leaf bobbed";

    // The probe at (0.6, 0.4) of 24 x 24 follows height-field point (14, 9), raised ten times.
    const CFluidSurface::SPoint& p = pond->GetHeightField()[9 * 25 + 14];
    const Matrix4& m = pond->GetFullTransform();
    const double z = 10.0 * p.z;
    const double w = p.x * m.m[3] + p.y * m.m[7] + z * m.m[11] + m.m[15];
    const double x = (p.x * m.m[0] + p.y * m.m[4] + z * m.m[8] + m.m[12]) / w;
    const double y = (p.x * m.m[1] + p.y * m.m[5] + z * m.m[9] + m.m[13]) / w;
    // The pond sits at (170, 378), unrotated and unscaled.
    EXPECT_NEAR(end.x, 170.0 + x, 1e-2);
    EXPECT_NEAR(end.y, 378.0 + y, 1e-2);
    EXPECT_GT(x, 0.0);
    EXPECT_LT(x, 300.0);
    EXPECT_GT(y, 0.0);
    EXPECT_LT(y, 120.0);

    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/garden_pond_1024x768.png"),
                                   dir_.File("pond.rgba"), "the garden's pond", 3);
    const std::uint8_t* centre =
        Velto::Test::PixelOf(frame, static_cast<int>(std::lround(end.x)) + 4, static_cast<int>(std::lround(end.y)) - 3);
    EXPECT_NEAR(centre[0], 0xD9, 6);
    EXPECT_NEAR(centre[1], 0xA4, 6);
    EXPECT_NEAR(centre[2], 0x41, 6);
}

} // namespace
} // namespace Velto
