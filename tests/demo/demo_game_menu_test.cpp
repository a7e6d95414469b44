// The demo's in-game menu as the player meets it, keys and clicks through the real input
// road: Escape in the garden opens it over the dimmed garden, which stands still meanwhile
// (a frame read back equals a reviewed golden in tests/data/demo, VELTO_WRITE_GOLDENS=1
// writes it); Continue closes it; its Options open over it and close back to it; its Help turns four pages with their number below; its
// back-to-menu question kept by No and taken by Yes, which leaves for the main menu with the
// game saved; Escape opens it in the hall too. The main menu's Mode sets the profile's
// difficulty and Enter does not close it.
#include "support/demo_game.h"
#include "support/golden_checks.h"

#include <filesystem>
#include <memory>
#include <string>

#include "game/dialogs/in_game_menu_dialog.h"
#include "game/dialogs/options_dialog.h"
#include "game/dialogs/page_actions.h"
#include "game/dialogs/page_container.h"
#include "game/dialogs/playing_mode_dialog.h"
#include "game/dialogs/question_dialog.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "io/png_decoder.h"
#include "platform/win32/window_hooks.h"

namespace Velto::Test {
namespace {

namespace fs = std::filesystem;

class DemoGameMenuTest : public DemoGame {
protected:
    bool Closed() { return FramesUntil([&] { return !TopDialog(); }, 10); }
    bool HasSave() const {
        for (const auto& entry : fs::recursive_directory_iterator(dir_.File("data")))
            if (entry.path().filename() == "Save_01.kyv")
                return true;
        return false;
    }
    // Pixel (x, y) of a frame or a decoded picture of the same width.
    static const std::uint8_t* At(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    }
};

TEST_F(DemoGameMenuTest, EscapeOpensTheMenuInALocationAndItsButtonsLeadOn) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    // Out of the way of the frame's checks.
    MoveTo(1000, 20);
    Frames(2);
    const SFrame before = ReadBack();

    // Escape: the menu over the dimmed garden, which stands still.
    Key(VK_ESCAPE);
    const auto menu = OpenedDialog<CInGameMenuDialog>("Game menu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetOwningHierarchy(), project_->GetCurrentScene().get());
    Frame();
    const SFrame frame = ReadBack();
    ExpectGoldenFrame(frame, DataFile("demo/garden_game_menu_1024x768.png"), dir_.File("frame.rgba"),
                      "the in-game menu", 3);
    Frames(10);
    // The pond's water keeps moving on frames without time, as it does everywhere; the rest
    // of the garden stands still.
    const SBox pond{160, 368, 480, 508};
    EXPECT_EQ(Compare(ReadBack().rgba, frame.rgba, 1024, pond).worst, 0) << "the garden moved under the menu";
    ASSERT_EQ(frame.width, 1024);
    // The menu's first button and the garden's hedge under black at 200/255, the pictures as
    // ImageMagick reads them.
    const SPicture button = ReadPicture(dir_.File("Game/pictures/button_up.png"), dir_.File("button.rgba"));
    const SPicture garden = ReadPicture(dir_.File("Game/pictures/garden.png"), dir_.File("garden.rgba"));
    ASSERT_FALSE(button.rgba.empty() || garden.rgba.empty());
    EXPECT_GE(OpaqueShareShown(frame, button, 412, 270), 0.85f);
    EXPECT_GE(OpaqueShareShown(frame, garden, 0, 0, 55.0f / 255.0f, {0, 300, 260, 400}), 0.85f);
    // Away from the menu: the garden as it was, under black at 200/255.
    for (const auto& [x, y] : {std::pair{120, 300}, std::pair{900, 600}}) {
        const std::uint8_t* dimmed = At(frame.rgba, 1024, x, y);
        const std::uint8_t* plain = At(before.rgba, 1024, x, y);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(dimmed[channel], plain[channel] * 55.0f / 255.0f, 3.0f) << x << "," << y << " channel " << channel;
    }
    // Inside the panel, clear of its buttons: the panel picture stretched over 300 x 340 from
    // (362, 214), sampled between its four nearest texels, over the dimmed garden by its alpha.
    int width = 0, height = 0;
    const std::vector<std::uint8_t> panel = DecodePng(dir_.File("Game/pictures/dialog_panel.png"), width, height);
    ASSERT_GT(width, 0);
    for (const auto& [x, y] : {std::pair{372, 384}, std::pair{640, 260}}) {
        const float u = (x + 0.5f - 362.0f) * width / 300.0f - 0.5f;
        const float v = (y + 0.5f - 214.0f) * height / 340.0f - 0.5f;
        const int u0 = static_cast<int>(u);
        const int v0 = static_cast<int>(v);
        const float fu = u - u0;
        const float fv = v - v0;
        const auto sample = [&](int channel) {
            const auto texel = [&](int tx, int ty) { return static_cast<float>(At(panel, width, tx, ty)[channel]); };
            return (texel(u0, v0) * (1 - fu) + texel(u0 + 1, v0) * fu) * (1 - fv) +
                   (texel(u0, v0 + 1) * (1 - fu) + texel(u0 + 1, v0 + 1) * fu) * fv;
        };
        const float alpha = sample(3) / 255.0f;
        const std::uint8_t* shown = At(frame.rgba, 1024, x, y);
        const std::uint8_t* plain = At(before.rgba, 1024, x, y);
        for (int channel = 0; channel < 3; ++channel) {
            const float expected = sample(channel) * alpha + plain[channel] * 55.0f / 255.0f * (1.0f - alpha);
            EXPECT_NEAR(shown[channel], expected, 3.0f) << x << "," << y << " channel " << channel;
        }
    }

    // Enter leaves it; Continue closes it.
    Key(VK_RETURN);
    EXPECT_EQ(TopDialog(), menu);
    Click(512, 298);
    ASSERT_TRUE(Closed());

    // The options over the menu; Escape closes them and leaves the menu.
    Key(VK_ESCAPE);
    ASSERT_TRUE(OpenedDialog<CInGameMenuDialog>("Game menu"));
    Click(512, 366);
    ASSERT_TRUE(OpenedDialog<COptionsDialog>("Options dialog"));
    Key(VK_ESCAPE);
    EXPECT_TRUE(FramesUntil([&] { return TopDialog() == menu; }, 10));

    // Help from the menu: four pages, turned twice.
    Click(512, 434);
    const auto help = OpenedDialog<CHelpDialog>("Help dialog");
    ASSERT_TRUE(help);
    const auto number = DynamicCast<CPageNumberLabel>(help->FindChild("Page number"));
    const auto pages = DynamicCast<CPageContainer>(help->FindChild("Pages"));
    ASSERT_TRUE(number && pages);
    EXPECT_EQ(number->GetText(), "1 / 4");
    for (const char* shownText : {"2 / 4", "3 / 4"}) {
        Click(706, 350);
        Frames(4);
        EXPECT_EQ(number->GetText(), shownText);
    }
    EXPECT_EQ(pages->GetCurrentPage(), 3);
    Key(VK_ESCAPE);
    EXPECT_TRUE(FramesUntil([&] { return TopDialog() == menu; }, 10));

    // Back to menu: No keeps the menu, Yes leaves for the main menu with the game saved.
    Click(512, 502);
    ASSERT_TRUE(OpenedDialog<CQuestionBackToMenuDialog>("Back question"));
    Click(612, 452);
    EXPECT_TRUE(FramesUntil([&] { return TopDialog() == menu; }, 10));
    Click(512, 502);
    ASSERT_TRUE(OpenedDialog<CQuestionBackToMenuDialog>("Back question"));
    ASSERT_FALSE(HasSave()) << "nothing saved the game before";
    Click(412, 452);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "DMainMenu"; }, 80)) << Current();
    EXPECT_TRUE(HasSave());
    Settle();

    // On again into the saved garden and the hall: Escape opens the menu there too.
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Garden"; }, 80)) << Current();
    Settle();
    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; }, 80)) << Current();
    Settle();
    Key(VK_ESCAPE);
    ASSERT_TRUE(OpenedDialog<CInGameMenuDialog>("Game menu"));
    Key(VK_ESCAPE);
    EXPECT_TRUE(Closed());
}

TEST_F(DemoGameMenuTest, TheMainMenusModeSetsTheDifficultyAndEnterLeavesIt) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(PastTheSplash());
    Settle();
    const std::shared_ptr<CProfileManager> profiles = GetProfileManager();
    ASSERT_TRUE(profiles);
    if (!profiles->GetActiveProfile())
        ASSERT_TRUE(profiles->CreateProfile("Tester"));
    const std::shared_ptr<CProfile> profile = profiles->GetActiveProfile();
    ASSERT_TRUE(profile);
    profile->SetDifficulty(0);
    Click(865, 689);
    const auto mode = OpenedDialog<CPlayingModeDialog>("Mode dialog");
    ASSERT_TRUE(mode);
    Click(572, 356);
    EXPECT_EQ(profile->GetDifficulty(), 1);
    Key(VK_RETURN);
    Frames(4);
    EXPECT_EQ(TopDialog(), mode) << "Enter does not close it";
    Click(512, 452);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(profile->GetDifficulty(), 1);
}

} // namespace
} // namespace Velto::Test
