// The demo's strategy guide as the player meets it through the real input road: the extras'
// "Guide" arrow opens the book at its contents, the next arrow and a flick turn pages on, the
// previous arrow turns back, a step's thumbnail opens its full picture in the pop-up, the
// contents arrow returns to the contents and "Back" to the extras. A frame of page 2 equals a
// reviewed golden in tests/data/demo (VELTO_WRITE_GOLDENS=1 writes it); the thumbnails' places
// and colours are checked against the pictures' own drawing.
#include "support/demo_game.h"

#include <memory>
#include <string>

#include "game/diary/strategy_guide.h"
#include "game/diary/strategy_guide_popup_switcher.h"
#include "game/zoom/zoom_content.h"
#include "widgets/dynamic_label.h"

namespace Velto::Test {
namespace {

// The book's corner on the screen; the widgets' places inside it are the scene's.
constexpr int kBookX = 112;
constexpr int kBookY = 64;

class DemoGuideTest : public DemoGame {
protected:
    bool IntoTheGuide() {
        if (!IntoTheExtras())
            return false;
        Click(120 + 24, 690 + 24);
        if (!FramesUntil([&] { return Current() == "DGuide"; }))
            return false;
        Settle();
        return true;
    }
    std::shared_ptr<CStrategyGuide> Book() const { return Find<CStrategyGuide>("Scene.Book"); }
    std::string PageNumber() const {
        const auto label = Find<CDynamicLabel>("Scene.Book.Page number");
        return label ? label->GetText() : std::string("-");
    }
    int PageIndex() const { return Book() ? Book()->GetCurrentPageIndex() : -1; }
    // A widget's middle at (x, y) of the book, 48 x 48.
    void ClickInBook(int x, int y) { Click(kBookX + x + 24, kBookY + y + 24); }
    bool Settled() { return FramesUntil([&] { return Book()->GetCurrentPage() && !Book()->GetCurrentPage()->IsAnimating(); }); }
};

struct SRgb {
    int r, g, b;
};

void ExpectPixel(const SFrame& frame, int x, int y, SRgb expected, const char* what) {
    const std::size_t at = (static_cast<std::size_t>(y) * frame.width + x) * 4;
    ASSERT_LT(at + 2, frame.rgba.size());
    EXPECT_NEAR(frame.rgba[at], expected.r, 3) << what;
    EXPECT_NEAR(frame.rgba[at + 1], expected.g, 3) << what;
    EXPECT_NEAR(frame.rgba[at + 2], expected.b, 3) << what;
}

TEST_F(DemoGuideTest, TheBookTurnsByClicksAndAFlickAndOpensAStepPicture) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGuide()) << Current();
    const auto book = Book();
    ASSERT_TRUE(book);
    // The contents, the garden on one page of three steps, the hall on two (three and one).
    ASSERT_EQ(book->GetPages().size(), 4u);
    EXPECT_EQ(book->GetChapterStartPages(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(PageIndex(), 0);
    EXPECT_EQ(PageNumber(), "1 / 4");
    EXPECT_TRUE(Shown("Scene.Book.Contents"));
    EXPECT_FALSE(Shown("Scene.Book.Previous"));

    ClickInBook(712, 528);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(PageIndex(), 1);
    EXPECT_EQ(PageNumber(), "2 / 4");
    const auto page = std::dynamic_pointer_cast<CStrategyGuidePage>(book->GetCurrentPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->titleLabel.Lock()->GetText(), "The garden");
    FramesUntil([&] { return Shown("Scene.Book.Previous") && Shown("Scene.Book.Contents button"); });
    MoveTo(1000, 20);
    Frames(4);
    const SFrame frame = ReadBack();
    ExpectGoldenFrame(frame, DataFile("demo/guide_page_2_1024x768.png"), dir_.File("page.rgba"), "page 2", 3);
    // The thumbnails, 96 x 72 shown at 192 x 144, at (568, 110) and (568, 290) of the book: their
    // middles are the middles of the full pictures, the gardener's coat and the door's wood.
    ExpectPixel(frame, kBookX + 568 + 96, kBookY + 110 + 72, {0xE0, 0x7A, 0x5F}, "the gardener");
    ExpectPixel(frame, kBookX + 568 + 96, kBookY + 290 + 72, {0x8B, 0x5A, 0x2B}, "the garden door");

    // A flick to the left over the book turns on, into the hall.
    Button(600, 420, true);
    MoveTo(480, 420);
    MoveTo(360, 420);
    Button(300, 420, false);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(PageIndex(), 2) << "the flick turns on";
    EXPECT_EQ(PageNumber(), "3 / 4");

    ClickInBook(40, 528);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(PageIndex(), 1);

    // The first thumbnail opens the gardener's picture in the pop-up.
    Click(kBookX + 568 + 96, kBookY + 110 + 72);
    const auto popup = Find<CZoomContent>("Scene.Zoom scene.Pop-up holder.Pop-ups.Picture");
    ASSERT_TRUE(popup);
    ASSERT_TRUE(FramesUntil([&] { return popup->IsVisible(); }));
    EXPECT_EQ(popup->GetTextureName(), "GUIDE_GARDEN_1.png");
    Settle();
    // Its close button: (428, 4) of the pop-up, whose holder sits at (272, 184).
    Click(272 + 428 + 24, 184 + 4 + 24);
    EXPECT_TRUE(FramesUntil([&] { return !popup->IsVisible(); }));

    ClickInBook(200, 528);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(PageIndex(), 0);
    Click(40 + 24, 680 + 24);
    EXPECT_TRUE(FramesUntil([&] { return Current() == "DExtras"; }));
}

} // namespace
} // namespace Velto::Test
