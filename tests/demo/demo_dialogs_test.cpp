// The demo's quit question as the player meets it, keys and clicks through the real input
// road: Escape in the main menu shows it over the dimmed menu (a frame read back equals a
// reviewed golden in tests/data/demo, VELTO_WRITE_GOLDENS=1 writes it), Escape again closes
// it and the menu takes clicks again, the "Exit" button shows it, and its "Yes" closes the
// game through the exit switcher inside it.
#include "support/demo_game.h"
#include "support/golden_checks.h"

#include <memory>
#include <string>

#include "game/dialogs/question_dialog.h"
#include "io/png_decoder.h"
#include "platform/win32/window_hooks.h"
#include "widgets/checkbox.h"

namespace Velto::Test {
namespace {

class DemoDialogsTest : public DemoGame {};

TEST_F(DemoDialogsTest, TheQuitQuestionOpensOverTheDimmedMenuAndItsYesEndsTheGame) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(PastTheSplash());
    Settle();
    // Out of the way of the frame's checks.
    MoveTo(1000, 740);

    Key(VK_ESCAPE);
    const auto question = std::dynamic_pointer_cast<CQuestionQuitDialog>(TopDialog());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->GetName(), "Quit question");
    // Into the menu's scene, from the dialogs.
    EXPECT_EQ(question->GetOwningHierarchy(), project_->GetCurrentScene().get());
    ASSERT_TRUE(FramesUntil([&] { return !question->IsFading(); }, 10));
    Frame();
    const SFrame frame = ReadBack();
    ExpectGoldenFrame(frame, DataFile("demo/main_menu_quit_question_1024x768.png"), dir_.File("frame.rgba"),
                      "the quit question", 3);
    // The menu's own picture (as ImageMagick reads it) where nothing else lies, under black at
    // 200/255.
    const SPicture menu = ReadPicture(dir_.File("Game/pictures/main_menu.png"), dir_.File("menu.rgba"));
    ASSERT_EQ(menu.width, 1024);
    for (const auto& [x, y] : {std::pair{500, 100}, std::pair{100, 700}}) {
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(PixelOf(frame, x, y)[channel], menu.At(x, y)[channel] * 55.0f / 255.0f, 3.0f)
                << x << "," << y << " channel " << channel;
    }
    EXPECT_GE(OpaqueShareShown(frame, menu, 0, 0, 55.0f / 255.0f, {440, 60, 600, 140}), 0.9f);

    // Escape again: closed, back home, and the menu takes clicks.
    Key(VK_ESCAPE);
    ASSERT_TRUE(FramesUntil([&] { return !TopDialog(); }, 10));
    EXPECT_FALSE(question->GetHomeHierarchy());
    EXPECT_NE(question->GetOwningHierarchy(), project_->GetCurrentScene().get());
    const auto music = Find<CCheckbox>("Scene.Music");
    ASSERT_TRUE(music);
    const bool checked = music->IsChecked();
    Click(428, 572);
    EXPECT_NE(music->IsChecked(), checked);

    // The "Exit" button asks the same question, and "Yes" ends the game.
    Click(512, 498);
    ASSERT_EQ(TopDialog(), question);
    ASSERT_TRUE(FramesUntil([&] { return !question->IsFading(); }, 10));
    EXPECT_EQ(project_->GetCloseRequestCount(), 0);
    Click(412, 452);
    // After the menu's fade-out, as the exit switcher over the button did.
    EXPECT_TRUE(FramesUntil([&] { return project_->GetCloseRequestCount() == 1; }, 40));
    Pump();
    EXPECT_FALSE(IsWindow(host_.window)) << "the window closed";
}

} // namespace
} // namespace Velto::Test
