// The demo's wavers, played: the garden's two hedge-tree crowns sway about their trunks and
// drift sideways with the same wave, each at its own pace, and the hall's lantern swings
// about the top of its chain; read back, the chain stands where the turn puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "widgets/panel.h"

namespace Velto {
namespace {

constexpr float kDegreesPerRadian = 57.29578f;

class DemoSwayTest : public Velto::Test::DemoGame {};

struct SSwing {
    float least = 1e9f;
    float most = -1e9f;
    void Add(float value) {
        least = std::min(least, value);
        most = std::max(most, value);
    }
};

TEST_F(DemoSwayTest, TheTreesSwayAndTheLanternSwingsAboutTheirRest) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto pathCrown = Find<CPanel>("Scene.Tree by the path crown");
    const auto doorCrown = Find<CPanel>("Scene.Tree by the door crown");
    ASSERT_TRUE(pathCrown && doorCrown);
    // Over more than one period (1 / 0.28 Hz) each crown turns up to its amplitude of 3
    // degrees to each side, its x following the same value from its rest at 452 and 700
    // (the turn is read back in radians, so to within the rounding of the conversion).
    SSwing path, door;
    float largestApart = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
        Frame();
        const float pathTurn = pathCrown->GetRotation() * kDegreesPerRadian;
        const float doorTurn = doorCrown->GetRotation() * kDegreesPerRadian;
        EXPECT_NEAR(pathCrown->GetPosition().x - 452.0f, pathTurn, 0.01f) << frame;
        EXPECT_NEAR(doorCrown->GetPosition().x - 700.0f, doorTurn, 0.01f) << frame;
        EXPECT_FLOAT_EQ(pathCrown->GetPosition().y, 208.0f);
        path.Add(pathTurn);
        door.Add(doorTurn);
        largestApart = std::max(largestApart, std::fabs(pathTurn - doorTurn));
    }
    for (const SSwing* swing : {&path, &door}) {
        EXPECT_LE(swing->most, 3.0f + 1e-3f);
        EXPECT_GE(swing->least, -3.0f - 1e-3f);
        EXPECT_GT(swing->most, 2.5f);
        EXPECT_LT(swing->least, -2.5f);
    }
    EXPECT_GT(largestApart, 1.0f) << "the two crowns sway out of step";

    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    const auto lantern = Find<CPanel>("Scene.Lantern");
    ASSERT_TRUE(lantern);
    SSwing swing;
    float widest = 0.0f;
    for (int frame = 0; frame < 160; ++frame) {
        Frame();
        const float turn = lantern->GetRotation() * kDegreesPerRadian;
        EXPECT_FLOAT_EQ(lantern->GetPosition().x, 800.0f);
        EXPECT_FLOAT_EQ(lantern->GetPosition().y, 40.0f);
        swing.Add(turn);
        widest = std::max(widest, std::fabs(turn));
        if (frame > 100 && std::fabs(turn) > 5.0f)
            break;
    }
    EXPECT_LE(swing.most, 6.0f + 1e-3f);
    EXPECT_GE(swing.least, -6.0f - 1e-3f);
    EXPECT_GT(swing.most, 4.0f);
    EXPECT_LT(swing.least, -4.0f);
    ASSERT_GT(widest, 5.0f);

    // The chain, 3 px of #3A2618 from the pivot at (800, 40), turned by the lantern's angle:
    // 60 px down it stands 60 sin(angle) to one side, not on the vertical.
    const float angle = lantern->GetRotation();
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    const auto dark = [&](float x, float y) {
        const std::uint8_t* pixel =
            Velto::Test::PixelOf(frame, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
        return pixel[0] < 0x50 && pixel[1] < 0x40 && pixel[2] < 0x30;
    };
    const float side = 60.0f * std::sin(angle);
    const float down = 40.0f + 60.0f * std::cos(angle);
    EXPECT_TRUE(dark(800.0f + side, down) != dark(800.0f - side, down))
        << "the chain stands on one side of the vertical at " << side << " px";
    EXPECT_FALSE(dark(800.0f, 100.0f)) << "the chain has left the vertical";
}

} // namespace
} // namespace Velto
