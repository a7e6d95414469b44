// The workshop's hanging sign, played: dragged down by SDL input and let go, its two springs
// pull it back up past its rest and it swings to a stop at the rest where it hung; then the
// workshop's arrow leads back to the hall. In mid-swing the frame is the reviewed golden, and
// the sign's picture, as ImageMagick decodes it, stands in it where its body has put it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/effects/physics_2d.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto {
namespace {

// Where the sign hangs: the middle of its top edge, which its body moves.
constexpr float kRestX = 200.0f;
constexpr float kRestY = 150.0f;
// The drag: from the middle of the sign 60 px straight down.
constexpr int kGrabX = 200, kGrabY = 190, kPull = 60;

class DemoSignTest : public Velto::Test::DemoGame {
protected:
    // A left-button drag in steps of at most 12 pixels, one frame each.
    void Drag(int fromX, int fromY, int toX, int toY) {
        MoveTo(fromX, fromY);
        Button(fromX, fromY, true);
        const int steps = std::max(1, std::max(std::abs(toX - fromX), std::abs(toY - fromY)) / 12);
        for (int step = 1; step <= steps; ++step)
            MoveTo(fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
        Button(toX, toY, false);
    }
};

TEST_F(DemoSignTest, PulledDownAndLetGoTheSignSwingsBackAndSettlesAtItsRest) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheWorkshop()) << Current();
    const auto sign = Find<CPhysicsObject2D>("Scene.Scroller.Sign");
    ASSERT_TRUE(sign);
    const auto body = DynamicCast<CPhysicsBodyPoint2D>(sign->GetBody());
    ASSERT_TRUE(body);
    EXPECT_FLOAT_EQ(sign->GetPositionAbsolute().x, kRestX);
    EXPECT_FLOAT_EQ(sign->GetPositionAbsolute().y, kRestY);
    EXPECT_FALSE(body->IsAwake()) << "at rest the body sleeps";

    // The pointer carries the sign down with it; the release wakes the body.
    Drag(kGrabX, kGrabY, kGrabX, kGrabY + kPull);
    const vec2 released = sign->GetPositionAbsolute();
    EXPECT_NEAR(released.x, kRestX, 1.0f);
    EXPECT_GT(released.y, kRestY + kPull - 15.0f) << "the drag moved the sign";
    EXPECT_TRUE(body->IsAwake());

    // Each frame is one step of 1/60 s. Up past the rest, then down again by less: each
    // swing is smaller than the one before, and it stays on the vertical below the rings.
    float highest = released.y, lowestAfter = kRestY;
    int frame = 0;
    for (; frame < 60; ++frame) {
        Frame();
        const vec2 at = sign->GetPositionAbsolute();
        EXPECT_NEAR(at.x, kRestX, 1.0f) << frame;
        highest = std::min(highest, at.y);
        if (highest < kRestY)
            lowestAfter = std::max(lowestAfter, at.y);
    }
    EXPECT_LT(highest, kRestY - 5.0f) << "the springs threw it up past its rest";
    EXPECT_LT(kRestY - highest, released.y - kRestY) << "the swing up is smaller than the pull";
    EXPECT_LT(lowestAfter - kRestY, kRestY - highest) << "and the swing down smaller again";

    // Within 10 s of game time it hangs at its rest again.
    const int settleFrames = 10 * 20;
    for (; frame < settleFrames; ++frame)
        Frame();
    const vec2 settled = sign->GetPositionAbsolute();
    EXPECT_NEAR(settled.x, kRestX, 1.0f);
    EXPECT_NEAR(settled.y, kRestY, 1.0f);

    // The workshop's arrow leads back into the hall.
    Click(64, 704);
    EXPECT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
}

TEST_F(DemoSignTest, InMidSwingTheFrameShowsTheSignWhereItsBodyIs) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheWorkshop()) << Current();
    const auto sign = Find<CPhysicsObject2D>("Scene.Scroller.Sign");
    ASSERT_TRUE(sign);
    Drag(kGrabX, kGrabY, kGrabX, kGrabY + kPull);
    // Eight steps after the release: on its way up, well below its rest.
    Frames(8);
    const vec2 at = sign->GetPositionAbsolute();
    ASSERT_GT(at.y, kRestY + 10.0f) << "not in mid-swing";
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/workshop_sign_swinging_1024x768.png"),
                                   dir_.File("sign.rgba"), "the sign in mid-swing", 3);

    // The wall as its picture is, and the sign's picture over it at the body's position less
    // the pivot (88, 0), 176 x 80, blended by its alpha.
    const std::string pictures = VELTO_DEMO_DIR "/Game/pictures/workshop/";
    const Velto::Test::SPicture wall = Velto::Test::ReadPicture(pictures + "workshop.png", dir_.File("wall"));
    const Velto::Test::SPicture picture = Velto::Test::ReadPicture(pictures + "sign.png", dir_.File("sign"));
    ASSERT_EQ(wall.width, 1024);
    ASSERT_EQ(picture.width, 176);
    const Velto::Test::SFrame background{wall.width, wall.height, wall.rgba};
    Velto::Test::SPicturePlacement placement;
    placement.left = at.x - 88.0f;
    placement.top = at.y;
    placement.right = placement.left + 176.0;
    placement.bottom = placement.top + 80.0;
    const int checked = Velto::Test::ExpectPictureBlended(frame, background, picture, placement,
                                                          Velto::Test::Blended(Velto::Test::EBlend::Normal), 3,
                                                          "the sign");
    EXPECT_GT(checked, 5000) << "most of the sign is flat paint";
    // At rest the plank's top, 20 px below the rings' line, stands here; in mid-swing it is
    // the wall between the sign's rings.
    const std::uint8_t* restTop = Velto::Test::PixelOf(frame, 200, static_cast<int>(kRestY) + 20);
    const std::uint8_t* wallThere = wall.At(200, static_cast<int>(kRestY) + 20);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(restTop[channel], wallThere[channel], 3) << channel;
}

} // namespace
} // namespace Velto
