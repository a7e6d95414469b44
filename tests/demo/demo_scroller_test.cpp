// The workshop, half a screen wider than the screen, on a scene scroller, played by SDL events
// through the real input path: a drag pans it and it glides back when let go; drags that start
// over the inventory bar, over the HUD's hint button or under the game menu leave it; the
// carpenter's "Show me your tools" glides it over to the shelf, whose caption then shows. The
// frame there equals a reviewed golden in tests/data/demo (VELTO_WRITE_GOLDENS=1 writes it),
// and the shelf's picture, as ImageMagick decodes it, lies over the right wall's.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/diary/chat_panel.h"
#include "game/diary/scene_scroller.h"
#include "platform/win32/win32_window.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/test_support.h"
#include "widgets/label.h"

namespace Velto {
namespace {

constexpr int kScrollerCarpenterX = 110, kScrollerCarpenterY = 415;
// The HUD's chat panel at (292, 60); its answers 400 x 40 from (20, 76), 48 apart.
constexpr int kChatAnswerX = 292 + 20 + 200;
constexpr int ChatAnswerY(int index) { return 60 + 76 + 48 * index + 20; }
// The shelf's picture, 240 x 200, from (1140, 200) of the scroller; centred as far as the right
// border lets it: the scroller at -512.
constexpr int kShelfLeft = 1140 - 512, kShelfTop = 200;

class DemoScrollerTest : public Velto::Test::DemoGame {
protected:
    std::shared_ptr<CSceneScroller> Scroller() const { return Find<CSceneScroller>("Scene.Scroller"); }
    float X() const { return Scroller()->GetPositionAbsolute().x; }
    // The left button down at `from`, the pointer in eight steps to `to`, the button still down.
    void DragTo(int fromX, int fromY, int toX, int toY) {
        MoveTo(fromX, fromY);
        Button(fromX, fromY, true);
        for (int step = 1; step <= 8; ++step)
            MoveTo(fromX + (toX - fromX) * step / 8, fromY + (toY - fromY) * step / 8);
    }
    bool Still() {
        return FramesUntil(
            [&] {
                const float before = X();
                Frame();
                return X() == before;
            },
            120);
    }
    // Until the first answer takes input.
    bool AwaitAnswers() {
        return FramesUntil([&] {
            const auto panel = GetChatPanel();
            const auto first = panel && !panel->optionLabels.empty() ? panel->optionLabels[0].Lock() : nullptr;
            return first && !first->IsNoInput();
        });
    }
};

TEST_F(DemoScrollerTest, TheWorkshopPansUnderADragAndGlidesToTheToolsTheCarpenterShows) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheWorkshop()) << Current();
    const auto scroller = Scroller();
    ASSERT_TRUE(scroller);
    ASSERT_TRUE(scroller->IsInputRegistered());
    EXPECT_FLOAT_EQ(X(), 0.0f);

    // A drag to the left pans it: the pointer's way times two screens over one and a half.
    DragTo(700, 300, 550, 300);
    EXPECT_TRUE(scroller->IsDragging());
    EXPECT_LT(X(), -100.0f);
    EXPECT_GE(X(), -512.0f);
    Button(550, 300, false);
    ASSERT_TRUE(Still());
    EXPECT_FLOAT_EQ(X(), 0.0f) << "back where the drag began";

    // Over the inventory bar, over the HUD's hint button, and under the game menu: no pan.
    for (const auto& [x, y] : {std::pair{300, 762}, std::pair{30, 60}}) {
        DragTo(x, y, x - 200, y - 10);
        EXPECT_FALSE(scroller->IsDragging()) << x << "," << y;
        EXPECT_FLOAT_EQ(X(), 0.0f) << x << "," << y;
        Button(x - 200, y - 10, false);
        Frames(2);
    }
    Key(VK_ESCAPE);
    ASSERT_TRUE(TopDialog());
    DragTo(700, 650, 450, 650);
    EXPECT_FLOAT_EQ(X(), 0.0f) << "under the game menu";
    Button(450, 650, false);
    Key(VK_ESCAPE);
    ASSERT_TRUE(FramesUntil([&] { return !TopDialog(); }));
    Frames(2);

    // The carpenter shows his tools: the glide ends at the right border, then the caption.
    Click(kScrollerCarpenterX, kScrollerCarpenterY);
    ASSERT_TRUE(AwaitAnswers());
    Click(kChatAnswerX, ChatAnswerY(0));
    ASSERT_TRUE(AwaitAnswers());
    const auto caption = Find<CLabel>("Scene.Scroller.Tools caption");
    ASSERT_TRUE(caption);
    EXPECT_FALSE(caption->IsVisible()) << "hidden until the board's answer";
    Click(kChatAnswerX, ChatAnswerY(0));
    ASSERT_TRUE(AwaitAnswers());
    EXPECT_TRUE(scroller->IsCentering());
    ASSERT_TRUE(FramesUntil([&] { return caption->IsVisible(); }, 120));
    EXPECT_FLOAT_EQ(X(), -512.0f);
    Click(kChatAnswerX, ChatAnswerY(0));
    const auto panel = GetChatPanel();
    ASSERT_TRUE(FramesUntil([&] { return !panel->IsVisible(); }));
    MoveTo(1000, 20);
    Frames(2);
    EXPECT_FLOAT_EQ(X(), -512.0f) << "it holds there";

    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/workshop_tool_shelf_1024x768.png"),
                                   dir_.File("shelf.rgba"), "the workshop scrolled to the tool shelf", 3);
    const std::string pictures = VELTO_DEMO_DIR "/Game/pictures/workshop/";
    const Velto::Test::SPicture wall = Velto::Test::ReadPicture(pictures + "workshop_right.png", dir_.File("wall"));
    const Velto::Test::SPicture shelf = Velto::Test::ReadPicture(pictures + "tool_shelf.png", dir_.File("shelf"));
    ASSERT_EQ(wall.width, 512);
    ASSERT_EQ(shelf.width, 240);
    // The right wall fills the screen's right half; the shelf lies over it.
    Velto::Test::SFrame background{1024, 768, std::vector<std::uint8_t>(1024u * 768u * 4u, 0)};
    for (int y = 0; y < 768; ++y)
        for (int x = 512; x < 1024; ++x)
            std::copy_n(wall.At(x - 512, y), 4, &background.rgba[(static_cast<std::size_t>(y) * 1024 + x) * 4]);
    Velto::Test::SPicturePlacement placement;
    placement.left = kShelfLeft;
    placement.top = kShelfTop;
    placement.right = kShelfLeft + 240;
    placement.bottom = kShelfTop + 200;
    EXPECT_GT(Velto::Test::ExpectPictureBlended(frame, background, shelf, placement,
                                                Velto::Test::Blended(Velto::Test::EBlend::Normal), 3, "the shelf"),
              20000);
}

}  // namespace
}  // namespace Velto
