// The hall's cloth, played through the demo: the window's curtain sways and draws over the
// window as its picture is; the banner's "Wind" button, clicked by SDL events, gives it a
// stronger wind that carries on from its current shape, no vertex jumping between frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/effects/cloth.h"
#include "game/effects/vertex_image.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"

namespace Velto {
namespace {

class DemoClothTest : public Velto::Test::DemoGame {
protected:
    static std::vector<vec2> Vertices(const CCloth2D& cloth) {
        std::vector<vec2> list;
        if (const auto& image = cloth.GetVertexImage())
            for (const auto& row : image->GetRows())
                for (const SVertexImageVertex& vertex : row)
                    list.push_back({vertex.x, vertex.y});
        return list;
    }
    static float LargestMove(const std::vector<vec2>& a, const std::vector<vec2>& b) {
        float largest = a.size() == b.size() ? 0.0f : 1e9f;
        for (std::size_t k = 0; k < a.size() && k < b.size(); ++k)
            largest = std::max(largest, std::hypot(a[k].x - b[k].x, a[k].y - b[k].y));
        return largest;
    }
};

TEST_F(DemoClothTest, TheCurtainSwaysAndTheWindCarriesTheBannerOn) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    const auto curtain = Find<CSimpleCloth>("Scene.Curtain");
    const auto banner = Find<CCloth2D>("Scene.Banner");
    ASSERT_TRUE(curtain && curtain->GetVertexImage());
    ASSERT_TRUE(banner && banner->GetVertexImage());
    ASSERT_EQ(curtain->GetBaseGrid().size(), 12u) << "3 x 2 cells";
    ASSERT_EQ(banner->GetPointRecords().size(), 5u);

    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/hall_curtain_1024x768.png"),
                                   dir_.File("hall.rgba"), "the hall's curtain", 3);
    // The curtain's rail: its top row is a border, so the rail stays over the window whatever
    // the sway, in the picture's colour (90, 58, 26).
    const std::uint8_t* rail = Velto::Test::PixelOf(frame, 356, 126);
    EXPECT_NEAR(rail[0], 90, 3);
    EXPECT_NEAR(rail[1], 58, 3);
    EXPECT_NEAR(rail[2], 26, 3);
    // An interior column has moved off its rest.
    const auto& rows = curtain->GetVertexImage()->GetRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NE(rows[1][1].x, curtain->GetBaseGrid()[5].x);

    // The wind: no vertex of the banner jumps in the frames of the click.
    EXPECT_FALSE(banner->IsIncremental());
    MoveTo(915, 200);
    std::vector<vec2> before = Vertices(*banner);
    Button(915, 200, true);
    EXPECT_LT(LargestMove(before, Vertices(*banner)), 4.0f);
    before = Vertices(*banner);
    Button(915, 200, false);
    EXPECT_TRUE(banner->IsIncremental()) << "the click gave the banner its stronger wind";
    EXPECT_LT(LargestMove(before, Vertices(*banner)), 4.0f);
    for (int frame = 0; frame < 10; ++frame) {
        before = Vertices(*banner);
        Frame();
        EXPECT_LT(LargestMove(before, Vertices(*banner)), 4.0f) << frame;
    }
}

} // namespace
} // namespace Velto
