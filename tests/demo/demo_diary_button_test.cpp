// The HUD's diary button in the demo, played by SDL events: the garden's first objective makes
// its red dot fade in; the pointer over it brings the glow; a click opens the diary with its
// sound, the inventory blocked under it, and the dot goes as the content is read; a click on
// the open book closes it with its own sound and gives the inventory back. The open diary's
// frame is compared against a golden, and the button's own picture is checked apart from the
// renderer where the book stands over it.
#include <gtest/gtest.h>

#include <string>

#include "game/diary/diary.h"
#include "game/diary/diary_button.h"
#include "game/inventory/inventory.h"
#include "support/demo_game.h"
#include "support/playing_sounds.h"
#include "support/test_support.h"
#include "widgets/panel.h"

namespace Velto {
namespace {

// The button at (10, 90), 48 x 48.
constexpr int kDiaryButtonX = 34;
constexpr int kDiaryButtonY = 114;

class DemoDiaryButtonTest : public Velto::Test::DemoGame {
protected:
    std::shared_ptr<CDiaryButton> Button() const { return Find<CDiaryButton>("HUDScene.Game diary.Diary button"); }
    std::shared_ptr<CDiary> Book() const { return Find<CDiary>("HUDScene.Diary"); }
    float AlphaOf(const std::string& path) const {
        const auto panel = Find<CPanel>(path);
        return panel ? panel->GetColorAbsolute().a : -1.0f;
    }
    bool SoundStarts(const std::string& file) {
        const auto playing = [&] { return Velto::Test::IsSoundFilePlaying(file); };
        return playing() || FramesUntil(playing, 10);
    }
};

TEST_F(DemoDiaryButtonTest, TheDotTheGlowAndTwoClicksOpenAndCloseTheDiaryWithTheirSounds) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto button = Button();
    const auto book = Book();
    ASSERT_TRUE(button && book);
    EXPECT_EQ(book->GetDiaryButton(), button) << "the book knows its button";

    // The first visit's objective is unread: the dot fades in.
    ASSERT_TRUE(FramesUntil([&] { return button->IsNoticeShown(); }, 60));
    EXPECT_TRUE(button->IsUnread());
    EXPECT_NEAR(AlphaOf("HUDScene.Game diary.Diary notice"), 1.0f, 0.01f);
    EXPECT_NEAR(AlphaOf("HUDScene.Game diary.Diary glow"), 0.0f, 0.01f);

    // Over the button, the dot gives way to the glow.
    MoveTo(kDiaryButtonX, kDiaryButtonY);
    ASSERT_TRUE(FramesUntil([&] { return button->IsHighlightShown(); }, 60));
    EXPECT_FALSE(button->IsNoticeShown());
    EXPECT_NEAR(AlphaOf("HUDScene.Game diary.Diary glow"), 1.0f, 0.01f);
    EXPECT_NEAR(AlphaOf("HUDScene.Game diary.Diary notice"), 0.0f, 0.01f);

    Click(kDiaryButtonX, kDiaryButtonY);
    EXPECT_TRUE(SoundStarts("diary_open"));
    ASSERT_TRUE(FramesUntil([&] { return book->IsFullyShown() && button->IsOpenShown(); }, 60));
    const auto inventory = CInventory::GetInstance();
    ASSERT_TRUE(inventory);
    EXPECT_TRUE(inventory->IsHiddenOrBlocked()) << "the inventory stays shut under the open diary";
    EXPECT_FALSE(book->HasUnreadContent()) << "seen once shown";
    Settle();
    EXPECT_FALSE(button->IsNoticeShown());

    project_->Render();
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/diary_button_open.png"), dir_.File("open.rgba"),
                                   "The diary opened by its button", 3);
    // Apart from the renderer: the book's paper, "#F4ECD8" in its picture, lies opaque over
    // the scene at (300, 400).
    const std::uint8_t* paper = Velto::Test::PixelOf(frame, 300, 400);
    EXPECT_NEAR(paper[0], 0xF4, 3);
    EXPECT_NEAR(paper[1], 0xEC, 3);
    EXPECT_NEAR(paper[2], 0xD8, 3);

    // A click on the open book's edge closes it through the button.
    Click(90, 400);
    EXPECT_TRUE(SoundStarts("diary_close"));
    ASSERT_TRUE(FramesUntil([&] { return !book->IsVisible() && !button->IsOpenShown(); }, 60));
    EXPECT_FALSE(inventory->IsHiddenOrBlocked()) << "closing gives the inventory back";
    EXPECT_FALSE(button->IsUnread());
    // Away from the button the glow goes and the dot stays away: nothing is unread.
    MoveTo(600, 300);
    ASSERT_TRUE(FramesUntil([&] { return !button->IsHighlightShown(); }, 60));
    Frames(10);
    EXPECT_FALSE(button->IsNoticeShown());
    EXPECT_NEAR(AlphaOf("HUDScene.Game diary.Diary notice"), 0.0f, 0.01f);
}

} // namespace
} // namespace Velto
