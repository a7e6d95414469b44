// The garden's walk through the map and the bar, and the hall's window and portrait, played
// through by SDL input. After the drawer's highlight a shade with two holes, on the map and on
// the bar's handle, steps on a caption a click, and the third click closes it. In the hall the
// portrait's pupils follow the pointer, and a click on it zooms the hall on its eyes for a
// second, after which the camera is exactly as it was; clouds drift behind the window's panes,
// cut at the sky's edges. The frames, read back from the renderer, equal reviewed goldens in
// tests/data/demo (VELTO_WRITE_GOLDENS=1 writes them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "game/effects/clip_window.h"
#include "game/effects/highlight.h"
#include "game/effects/highlight_ex.h"
#include "game/effects/highlight_spot.h"
#include "game/objects/eye_object.h"
#include "game/zoom/cutscene_invoker.h"
#include "game/zoom/sudden_zoom.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "widgets/label.h"
#include "widgets/panel.h"

namespace Velto {
namespace {

using Velto::Test::PixelOf;
using Velto::Test::SFrame;

class DemoTutorialTest : public Velto::Test::DemoGame {};

SFrame CutOut(const SFrame& frame, int left, int top, int width, int height) {
    SFrame part;
    part.width = width;
    part.height = height;
    part.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                part.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + c] =
                    PixelOf(frame, left + x, top + y)[c];
    return part;
}

void ExpectPixelColour(const SFrame& frame, int x, int y, int r, int g, int b, int tolerance = 2) {
    SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
    const std::uint8_t* pixel = PixelOf(frame, x, y);
    EXPECT_NEAR(pixel[0], r, tolerance);
    EXPECT_NEAR(pixel[1], g, tolerance);
    EXPECT_NEAR(pixel[2], b, tolerance);
}

// The spots' middles: the map button at (904, 48), 96 x 72, and the bar's handle at (940, 720),
// 64 x 28, each with its offset to its middle.
constexpr int kMapX = 952;
constexpr int kMapY = 84;
constexpr int kHandleX = 972;
constexpr int kHandleY = 734;

// The portrait's eyes and the point the zoom keeps in place.
constexpr float kLeftEyeX = 213.0f;
constexpr float kRightEyeX = 227.0f;
constexpr float kEyeY = 186.0f;
constexpr float kPupilRadius = 3.0f;

TEST_F(DemoTutorialTest, TheMapAndTheBarArePointedOutAStepAClickAndThePortraitZoomsOnItsEyes) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGardenIntro()) << Current();
    const auto intro = Find<CCutsceneInvoker>("Scene.Intro");
    const auto drawer = Find<CHighLight>("Scene.Drawer highlight");
    const auto tutorial = Find<CHighLightEx>("Scene.Tutorial highlight");
    const auto first = Find<CLabel>("Scene.Tutorial highlight.Caption 1");
    const auto second = Find<CLabel>("Scene.Tutorial highlight.Caption 2");
    const auto third = Find<CLabel>("Scene.Tutorial highlight.Caption 3");
    ASSERT_TRUE(intro && drawer && tutorial && first && second && third);
    EXPECT_FALSE(tutorial->IsVisible());

    // Two clicks end the intro, two more complete and close the drawer's highlight, whose end
    // hands over to the shade with two holes.
    for (int step = 0; step < 2 && intro->IsPlaying(); ++step)
        Click(512, 200);
    Frame();
    ASSERT_TRUE(drawer->IsActive());
    Click(512, 200);
    Click(512, 200);
    ASSERT_TRUE(FramesUntil([&] { return !drawer->IsActive(); }, 20));
    ASSERT_TRUE(tutorial->IsActive());
    EXPECT_TRUE(tutorial->IsVisible());
    ASSERT_TRUE(FramesUntil([&] { return !tutorial->IsFadingIn(); }, 10));
    EXPECT_FLOAT_EQ(tutorial->GetFadeAlpha(), 200.0f / 255.0f);
    ASSERT_EQ(tutorial->GetSpots().size(), 2u);
    // Sorted by their left edges: the map's (896) before the handle's (942).
    EXPECT_EQ(tutorial->GetSpots()[0]->GetSpotCenter().x, kMapX);
    EXPECT_EQ(tutorial->GetSpots()[0]->GetSpotCenter().y, kMapY);
    EXPECT_EQ(tutorial->GetSpots()[1]->GetSpotCenter().x, kHandleX);
    EXPECT_EQ(tutorial->GetSpots()[1]->GetSpotCenter().y, kHandleY);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_FALSE(second->IsVisible());
    EXPECT_FALSE(third->IsVisible());
    Frame();
    const SFrame shown = ReadBack();
    ASSERT_EQ(shown.width, 1024);
    Velto::Test::ExpectGoldenFrame(shown, Velto::Test::DataFile("demo/garden_tutorial_two_spots_1024x768.png"),
                                   dir_.File("tutorial.rgba"), "The map and the handle pointed out", 2);

    // Each click shows the next caption; the third closes the shade.
    Click(512, 200);
    EXPECT_FALSE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
    EXPECT_FALSE(third->IsVisible());
    EXPECT_TRUE(tutorial->IsActive());
    Click(512, 200);
    EXPECT_FALSE(second->IsVisible());
    EXPECT_TRUE(third->IsVisible());
    EXPECT_FALSE(tutorial->IsFadingOut());
    Click(512, 200);
    EXPECT_TRUE(tutorial->IsFadingOut());
    ASSERT_TRUE(FramesUntil([&] { return !tutorial->IsActive(); }, 10));
    EXPECT_FALSE(tutorial->IsVisible());
    EXPECT_EQ(Find<CHighLightEx>("Scene.Tutorial highlight"), tutorial) << "back under the garden";
    Frame();
    const SFrame plain = ReadBack();
    // Apart from the renderer: outside the holes the spot picture's opaque black border, at
    // 200/255, leaves 55/255 of the garden; in a hole's middle the picture is clear and the
    // garden shows unchanged.
    for (const auto& [x, y] : {std::pair{300, 260}, std::pair{600, 340}, std::pair{380, 700}, std::pair{512, 560}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(PixelOf(shown, x, y)[channel], PixelOf(plain, x, y)[channel] * 55.0 / 255.0, 2.0) << channel;
    }
    for (const auto& [x, y] : {std::pair{kMapX, kMapY}, std::pair{kHandleX, kHandleY}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(PixelOf(shown, x, y)[channel], PixelOf(plain, x, y)[channel], 2) << channel;
    }

    // On into the hall, where the portrait's pupils look at the pointer.
    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; }));
    Settle();
    const auto hall = Find<CBaseScene2D>("Scene");
    const auto leftEye = Find<CEyeObject>("Scene.Left eye");
    const auto leftPupil = Find<CPanel>("Scene.Left pupil");
    const auto rightPupil = Find<CPanel>("Scene.Right pupil");
    const auto zoom = Find<CSuddenZoom>("Scene.Portrait zoom");
    const auto caption = Find<CLabel>("Scene.Painting caption");
    ASSERT_TRUE(hall && leftEye && leftPupil && rightPupil && zoom && caption);
    MoveTo(400, 186);
    Frame();
    EXPECT_NEAR(leftPupil->GetPositionAbsolute().x, kLeftEyeX + kPupilRadius, 1e-3f);
    EXPECT_NEAR(leftPupil->GetPositionAbsolute().y, kEyeY, 1e-3f);
    EXPECT_NEAR(rightPupil->GetPositionAbsolute().x, kRightEyeX + kPupilRadius, 1e-3f);
    // Within its reach a pupil sits under the pointer; further off, on the way to it.
    MoveTo(214, 187);
    Frame();
    EXPECT_NEAR(leftPupil->GetPositionAbsolute().x, 214.0f, 1e-3f);
    EXPECT_NEAR(leftPupil->GetPositionAbsolute().y, 187.0f, 1e-3f);
    const float away = std::sqrt(13.0f * 13.0f + 1.0f);
    EXPECT_NEAR(rightPupil->GetPositionAbsolute().x, kRightEyeX - 13.0f / away * kPupilRadius, 1e-3f);
    EXPECT_NEAR(rightPupil->GetPositionAbsolute().y, kEyeY + 1.0f / away * kPupilRadius, 1e-3f);

    // A click on the portrait shows its caption and zooms on its eyes for a second.
    const vec2 position = hall->GetCameraPosition();
    const vec2 size = hall->GetCameraSize();
    Click(220, 200);
    EXPECT_TRUE(caption->IsVisible());
    ASSERT_TRUE(zoom->IsActive());
    Frames(9);
    const vec2 zoomedAt = hall->GetCameraPosition();
    const vec2 zoomedSize = hall->GetCameraSize();
    EXPECT_LT(zoomedSize.x, size.x * 0.6f) << "closer in half way";
    // The eyes' middle keeps its place on the screen.
    EXPECT_NEAR((220.0f - zoomedAt.x) / zoomedSize.x, (220.0f - position.x) / size.x, 1e-4f);
    EXPECT_NEAR((186.0f - zoomedAt.y) / zoomedSize.y, (186.0f - position.y) / size.y, 1e-4f);
    ASSERT_TRUE(FramesUntil([&] { return !zoom->IsActive(); }, 20));
    EXPECT_EQ(hall->GetCameraPosition().x, position.x);
    EXPECT_EQ(hall->GetCameraPosition().y, position.y);
    EXPECT_EQ(hall->GetCameraSize().x, size.x);
    EXPECT_EQ(hall->GetCameraSize().y, size.y);
    Frame();
    EXPECT_EQ(hall->GetCameraSize().x, size.x) << "and it stays there";
}

// The sky behind the window: (326, 136), 60 x 96, its clouds 40 x 16.
constexpr int kSkyLeft = 326;
constexpr int kCloudRow = 9;

TEST_F(DemoTutorialTest, CloudsDriftBehindTheHallWindowCutAtTheSkysEdges) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    const auto sky = Find<CClipWindow>("Scene.Sky");
    const auto first = Find<CPanel>("Scene.Cloud 1");
    const auto second = Find<CPanel>("Scene.Cloud 2");
    const auto drift = Find<CScenario>("Scene.Cloud drift");
    ASSERT_TRUE(sky && first && second && drift);
    EXPECT_TRUE(drift->IsPlaying());
    EXPECT_FALSE(first->IsVisible()) << "drawn only through the sky";
    Frames(55);
    const SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(CutOut(frame, 300, 120, 120, 130),
                                   Velto::Test::DataFile("demo/hall_window_clouds_120x130.png"),
                                   dir_.File("clouds.rgba"), "The clouds behind the window", 3);
    // Apart from the renderer: the second cloud is half in, half out at the sky's left edge.
    const float x = second->GetPositionAbsolute().x;
    const int y = static_cast<int>(second->GetPositionAbsolute().y) + kCloudRow;
    ASSERT_LT(x + 6.0f, 318.0f);
    ASSERT_GT(x + 38.0f, kSkyLeft + 6.0f);
    // Inside, left of the glazing bar, the cloud's white; left of the window the wall of
    // hall.png, the cloud cut away; the free pane right of it the sky's blue.
    ExpectPixelColour(frame, kSkyLeft + 4, y, 0xF4, 0xF6, 0xF8);
    const auto wall = Velto::Test::ReadPicture(std::string(VELTO_DEMO_DIR) + "/Game/pictures/hall.png",
                                               dir_.File("hall.rgba"));
    ASSERT_GT(wall.width, 0);
    const int outside = static_cast<int>(x) + 6;
    ExpectPixelColour(frame, outside, y, wall.At(outside, y)[0], wall.At(outside, y)[1], wall.At(outside, y)[2]);
    ExpectPixelColour(frame, 380, y, 0x7F, 0xA7, 0xC9);
    // Both panes of the first cloud's row: it is inside the sky too.
    EXPECT_GT(first->GetPositionAbsolute().x + 40.0f, static_cast<float>(kSkyLeft));
    ASSERT_TRUE(sky->GetPanelImage(0) && sky->GetPanelImage(1));
}

} // namespace
} // namespace Velto
