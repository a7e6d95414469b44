// The highlights of the demo played through by SDL input: after the garden's intro the drawer
// is pointed out, its caption typing itself in; a click completes the caption and the next one
// closes the highlight (three more step through the map and bar's shade that follows). The
// workshop starts dark under a flashlight that follows the pointer; moved by SDL events to the
// lamp switch, its spot finds the switch and the room is lit. The
// garden at the highlight's full opacity, read back from the
// renderer, equals a reviewed golden in tests/data/demo (VELTO_WRITE_GOLDENS=1 writes it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/effects/highlight.h"
#include "game/effects/highlight_ex.h"
#include "game/zoom/cutscene_invoker.h"
#include "scene/base_scene_2d.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "widgets/label.h"
#include "widgets/widget.h"

namespace Velto {
namespace {

class DemoHighlightTest : public Velto::Test::DemoGame {};

// The drawer at (860, 640), 120 x 80, less the offset (-60, -40): the spot's centre.
constexpr int kSpotX = 920;
constexpr int kSpotY = 680;

TEST_F(DemoHighlightTest, TheDrawerIsPointedOutAfterTheIntroAndClickedAway) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGardenIntro()) << Current();
    const auto intro = Find<CCutsceneInvoker>("Scene.Intro");
    const auto highlight = Find<CHighLight>("Scene.Drawer highlight");
    const auto tutorial = Find<CHighLightEx>("Scene.Tutorial highlight");
    ASSERT_TRUE(intro && highlight);
    const std::shared_ptr<CLabel> caption = highlight->GetLabel();
    ASSERT_TRUE(caption);
    EXPECT_FALSE(highlight->IsActive());
    EXPECT_FALSE(highlight->IsVisible());
    Click(512, 200);
    Click(512, 200);
    Frame();
    ASSERT_FALSE(intro->IsPlaying());

    // The intro's end shows it: it fades in over 0.3 s, then the caption types at 50 letters a
    // second, 34 letters in 0.7 s.
    ASSERT_TRUE(highlight->IsActive());
    EXPECT_TRUE(highlight->IsVisible());
    EXPECT_TRUE(FramesUntil([&] { return !highlight->IsFadingIn(); }, 10));
    EXPECT_EQ(highlight->GetFadeAlpha(), 1.0f) << "a background texture makes it fully opaque";
    Frames(4);
    const std::string typed = caption->GetText();
    EXPECT_FALSE(typed.empty());
    EXPECT_LT(typed.size(), std::string("Something is hidden in the drawer.").size());

    // A click completes the caption and keeps the highlight.
    Click(512, 200);
    EXPECT_EQ(caption->GetText(), "Something is hidden in the drawer.");
    EXPECT_TRUE(highlight->IsActive());
    EXPECT_FALSE(highlight->IsFadingOut());
    Frame();
    const Velto::Test::SFrame shown = ReadBack();
    ASSERT_EQ(shown.width, 1024);
    Velto::Test::ExpectGoldenFrame(shown, Velto::Test::DataFile("demo/garden_drawer_highlight_1024x768.png"),
                                   dir_.File("highlight.rgba"), "Drawer highlight", 2);
    // Apart from the renderer: outside the spot the shade is the background texture's plain
    // #141E3C, drawn opaque where the spot texture's border is.
    for (const auto& [x, y] : {std::pair{20, 20}, std::pair{500, 100}, std::pair{kSpotX, 560}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        const std::uint8_t* pixel = Velto::Test::PixelOf(shown, x, y);
        EXPECT_NEAR(pixel[0], 0x14, 2);
        EXPECT_NEAR(pixel[1], 0x1E, 2);
        EXPECT_NEAR(pixel[2], 0x3C, 2);
    }

    // The next click closes it: it fades out and goes back under the garden.
    Click(512, 200);
    EXPECT_TRUE(highlight->IsFadingOut());
    ASSERT_TRUE(FramesUntil([&] { return !highlight->IsActive(); }, 10));
    EXPECT_FALSE(highlight->IsVisible());
    EXPECT_FALSE(caption->IsVisible());
    EXPECT_EQ(Find<CHighLight>("Scene.Drawer highlight"), highlight);
    // The map and the bar pointed out after it take three clicks.
    ASSERT_TRUE(tutorial);
    EXPECT_TRUE(tutorial->IsActive());
    for (int step = 0; step < 3; ++step)
        Click(512, 200);
    ASSERT_TRUE(FramesUntil([&] { return !tutorial->IsActive(); }, 10));
    Frame();
    // In the spot's middle the garden showed through unchanged.
    const Velto::Test::SFrame garden = ReadBack();
    const std::uint8_t* through = Velto::Test::PixelOf(shown, kSpotX, kSpotY);
    const std::uint8_t* plain = Velto::Test::PixelOf(garden, kSpotX, kSpotY);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(through[channel], plain[channel], 2) << channel;
    // The drawer takes clicks again.
    Click(kSpotX, kSpotY);
    EXPECT_TRUE(FramesUntil([&] { return Shown("Scene.Zoom scene"); }, 20));
}


TEST_F(DemoHighlightTest, TheFlashlightFollowsThePointerToTheLampSwitch) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    Click(960, 684);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Workshop"; }));
    Settle();
    // Entering, the flashlight moved under the HUD and darkens the room around the pointer.
    const auto flashlight = Find<CHighLight>("HUDScene.HUD.Flashlight");
    const auto lever = Find<CWidget>("Scene.Scroller.Lamp switch.On");
    ASSERT_TRUE(flashlight && lever);
    EXPECT_TRUE(flashlight->IsActive());
    EXPECT_TRUE(flashlight->IsFollowingCursor());
    EXPECT_TRUE(flashlight->IsNoInput());
    EXPECT_FALSE(lever->IsVisible());
    // Its scene's own edge scrolling gives way to the one the flashlight feeds.
    const auto room = DynamicCast<CBaseScene2D>(flashlight->GetScene());
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->IsPointerFollowed());
    const std::shared_ptr<CHierarchyObject2D> beam = Find<CHierarchyObject2D>("HUDScene.HUD.Flashlight.Beam");
    ASSERT_TRUE(beam);

    // Half way the beam follows the pointer; the switch is not reached yet.
    for (int step = 1; step <= kLightSteps / 2; ++step)
        MoveTo(960 + (kLampSwitchX - 960) * step / kLightSteps, 684 + (kLampSwitchY - 684) * step / kLightSteps);
    Frame();
    const int halfX = 960 + (kLampSwitchX - 960) / 2;
    const int halfY = 684 + (kLampSwitchY - 684) / 2;
    EXPECT_NEAR(beam->GetPositionAbsolute().x, halfX, 1.0f);
    EXPECT_NEAR(beam->GetPositionAbsolute().y, halfY, 1.0f);
    EXPECT_TRUE(flashlight->IsActive());
    EXPECT_FALSE(lever->IsVisible());
    const Velto::Test::SFrame dark = ReadBack();
    ASSERT_EQ(dark.width, 1024);
    // Far from the beam the room is the darkness's #06080E.
    const std::uint8_t* corner = Velto::Test::PixelOf(dark, 1000, 20);
    EXPECT_NEAR(corner[0], 0x06, 2);
    EXPECT_NEAR(corner[1], 0x08, 2);
    EXPECT_NEAR(corner[2], 0x0E, 2);

    // On to the switch: it goes up and the darkness fades.
    ASSERT_TRUE(LightTheWorkshop());
    EXPECT_TRUE(lever->IsVisible());
    EXPECT_FALSE(flashlight->IsActive());
    EXPECT_FALSE(flashlight->IsVisible());
    EXPECT_FALSE(room->IsPointerFollowed());
    EXPECT_EQ(Find<CHighLight>("Scene.Flashlight"), flashlight) << "back under the room";
    Frame();
    const Velto::Test::SFrame lit = ReadBack();
    const std::uint8_t* litCorner = Velto::Test::PixelOf(lit, 1000, 20);
    EXPECT_GT(litCorner[0] + litCorner[1] + litCorner[2], 3 * 0x20) << "the room is lit";
}

} // namespace
} // namespace Velto
