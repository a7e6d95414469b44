// The scroll-image carousel: the two visible pages' windows, the dots (placed by the sizes
// ImageMagick reports for its own dot pictures), drags, flicks and slow releases, the eased
// snap, auto advance and the press pause, and empty or degenerate carousels.
#include "scroll_test_support.h"

#include "support/test_support.h"
#include "widgets/scroll_image.h"

#include <cmath>
#include <fstream>
#include <limits>

namespace Velto::Test {
namespace scroll_image {
namespace {

constexpr float kWidth = 200.0f;
constexpr float kHeight = 100.0f;
// 10 ms per simulated frame. Elapsed times in this suite are counted in whole frames, so a
// measured duration can be up to one frame longer than the exact one.
constexpr float kFrame = 0.01f;

class ScrollImageTest : public ScrollFixture {
protected:
    // A 200 x 100 carousel at the origin over the given pictures, loaded.
    std::shared_ptr<CScrollImage> MakeCarousel(std::vector<std::string> images = {"a.png", "b.png", "c.png"},
                                               const std::string& name = "Carousel") {
        // The size and the pictures are set before OnLoaded, so the carousel loads with both in
        // place. The list goes in through SetImages; the property lookup just checks that "Images"
        // is published under that name.
        auto carousel = Make<CScrollImage>(name);
        carousel->SetWidth(kWidth);
        carousel->SetHeight(kHeight);
        EXPECT_TRUE(carousel->FindProperty("Images", ""));
        carousel->SetImages(images);
        carousel->OnLoaded();
        return carousel;
    }
    // The index is not checked here, so a caller must keep it below the number of pages. The
    // result is a raw pointer to a page that SetImages may replace, so fetch it again after
    // changing the pictures.
    static LoggingImage* Page(const CScrollImage& carousel, std::size_t index) {
        return Logged(carousel.GetPageObjects()[index]);
    }
    static SDragGestureEventInfo At(float x, float velocity = 0.0f) {
        SDragGestureEventInfo info;
        info.kind = kGestureDrag;
        info.position = {x, 50.0f};
        info.velocity = {velocity, 0.0f};
        return info;
    }
    // A drag that moves the page from where it rests to `page`, released at the velocity.
    static void DragTo(CScrollImage& carousel, float page, float velocity) {
        // Moving left raises the page, one page per kWidth. From page 2 to 2.9 the pointer goes
        // from x = 100 to 100 - 0.9 x 200 = -80. The page is read before the update moves it, and
        // the same event ends the drag, so the release carries the velocity.
        SDragGestureEventInfo start = At(100.0f);
        carousel.HandleDragStart(start);
        SDragGestureEventInfo move = At(100.0f - (page - carousel.GetPage()) * kWidth, velocity);
        carousel.HandleDragUpdate(move);
        carousel.HandleDragEnd(move);
    }
    // Returns the simulated seconds until the snap ended, rounded up to whole frames. The limit
    // turns a snap that does not finish into a failed expectation instead of an endless loop.
    static float Settle(CScrollImage& carousel, float limit = 5.0f) {
        float elapsed = 0.0f;
        while (carousel.IsPaging() && elapsed < limit) {
            carousel.Update(kFrame);
            elapsed += kFrame;
        }
        return elapsed;
    }
    static int VisiblePages(const CScrollImage& carousel) {
        int count = 0;
        for (std::size_t index = 0; index < carousel.GetPageObjects().size(); ++index)
            count += Page(carousel, index)->visible ? 1 : 0;
        return count;
    }
};

TEST_F(ScrollImageTest, TwoPagesShareTheWidthWithOneUnitOfOverlap) {
    struct Case {
        // The indexes are those expected after wrapping, and shown is the width in units that the
        // current page still covers: 200 x (1 - the page's fraction).
        const char* name;
        float page;
        std::size_t current, next;
        float shown;
    };
    // With three pages the position wraps modulo 3 into 0 to 3, also from below zero: -3001.25 + 3
    // x 1001 = 1.75, so page 1 keeps 0.25 x 200 = 50 units and page 2 follows. After the last page
    // comes page 0.
    const Case cases[] = {
        {"2.25: page 2's right 75 %, page 0's left 25 %", 2.25f, 2, 0, 150.0f},
        {"2.6: page 2's right 40 %", 2.6f, 2, 0, 80.0f},
        {"-0.5 wraps to 2.5", -0.5f, 2, 0, 100.0f},
        {"a drag far to the left is 1.75", -3001.25f, 1, 2, 50.0f},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto carousel = MakeCarousel();
        carousel->SetPage(each.page);
        LoggingImage* current = Page(*carousel, each.current);
        LoggingImage* next = Page(*carousel, each.next);
        EXPECT_TRUE(current->visible);
        EXPECT_TRUE(next->visible);
        EXPECT_EQ(VisiblePages(*carousel), 2);
        EXPECT_FLOAT_EQ(current->width, each.shown);
        EXPECT_FLOAT_EQ(current->height, kHeight);
        EXPECT_FLOAT_EQ(current->matrix(3, 0), 0.0f);
        // The current page stays at x = 0 and loses its left part, so its texture window starts
        // where the hidden part ends: 1 - 150 / 200 = 0.25 for page 2.25.
        EXPECT_FLOAT_EQ(current->uv.left, 1.0f - each.shown / kWidth);
        EXPECT_FLOAT_EQ(current->uv.right, 1.0f);
        // The next page starts one unit early so that no gap shows at the seam. At 2.25 it begins
        // at 149 and is 51 wide, ending exactly at 200, and its texture window ends at 51 / 200 =
        // 0.255.
        EXPECT_FLOAT_EQ(next->matrix(3, 0), each.shown - 1.0f);
        EXPECT_FLOAT_EQ(next->width, kWidth - each.shown + 1.0f);
        EXPECT_FLOAT_EQ(next->uv.left, 0.0f);
        EXPECT_FLOAT_EQ(next->uv.right, (kWidth - each.shown + 1.0f) / kWidth);
    }
}

TEST_F(ScrollImageTest, DotsArePlacedByTheirPictureSizeAndMarkTheNearestPage) {
    TempDir dir;
    // Needs ImageMagick's convert and identify on the machine. The steps up to the size check are
    // assertions because the dot positions below are worked out from the sizes read here.
    ASSERT_EQ(RunTool("convert -size 12x10 xc:white " + dir.File("used.png")), 0);
    ASSERT_EQ(RunTool("identify -format '%w %h' " + dir.File("used.png") + " > " + dir.File("size.txt")), 0);
    float dotWidth = 0.0f;
    float dotHeight = 0.0f;
    std::ifstream(dir.File("size.txt")) >> dotWidth >> dotHeight;
    ASSERT_EQ(dotWidth, 12.0f);
    ASSERT_EQ(dotHeight, 10.0f);
    // The renderer must know both pictures' sizes before the carousel loads, since the dots are
    // placed by them.
    renderer->textures["dot_on.png"] = {dotWidth, dotHeight, 1, 0.0f};
    renderer->textures["dot_off.png"] = {dotWidth, dotHeight, 1, 0.0f};

    auto carousel = Make<CScrollImage>("Carousel");
    carousel->SetWidth(kWidth);
    carousel->SetHeight(kHeight);
    ASSERT_TRUE(carousel->FindProperty("Used Dot Filename", "")->SetString("dot_on.png"));
    EXPECT_TRUE(carousel->GetDotObjects().empty()) << "both names are needed";
    ASSERT_TRUE(carousel->FindProperty("Unused Dot Filename", "")->SetString("dot_off.png"));
    carousel->SetImages({"a.png", "b.png", "c.png"});
    carousel->OnLoaded();
    ASSERT_EQ(carousel->GetDotObjects().size(), 3u);
    for (std::size_t index = 0; index < 3; ++index) {
        // Three dots of 12 make a row of 36 centred on x = 100, so they start at 82, 94 and 106.
        LoggingImage* dot = Logged(carousel->GetDotObjects()[index]);
        // 200 x 50 % + i x 12 - 12 x 3 / 2, and 100 x 85 %.
        EXPECT_FLOAT_EQ(dot->matrix(3, 0), 100.0f + 12.0f * index - 18.0f) << index;
        EXPECT_FLOAT_EQ(dot->matrix(3, 1), 85.0f);
        EXPECT_FLOAT_EQ(dot->width, 12.0f);
        EXPECT_FLOAT_EQ(dot->height, 10.0f);
    }
    // The test runs no frames, so it calls UpdateDots itself after moving the page. 2.25 rounds to
    // page 2, whose dot gets the used picture.
    carousel->SetPage(2.25f);
    carousel->UpdateDots();
    EXPECT_EQ(Logged(carousel->GetDotObjects()[2])->imageName, "dot_on.png");
    EXPECT_EQ(Logged(carousel->GetDotObjects()[0])->imageName, "dot_off.png");
    carousel->SetPage(2.6f);
    carousel->UpdateDots();
    EXPECT_EQ(Logged(carousel->GetDotObjects()[0])->imageName, "dot_on.png") << "2.6 is nearest 3, page 0";
}

TEST_F(ScrollImageTest, ReleasesSnapToTheNearestPageAndFlicksToTheNext) {
    struct Case {
        const char* name;
        float page;
        float velocity;
        // The target is not wrapped, while the end is the page after arrival. Going from 2.9 to
        // 3.0 moves on by a tenth of a page, where a target of 0 would run back through the whole
        // carousel.
        float target;
        float end;
    };
    // The drags start from page 2. A release faster than 400 goes on to the next whole page in the
    // flick's direction, so 2.9 flicked right returns to 2. At 400 or less the nearest page wins,
    // so 1.2 goes to 1.
    const Case cases[] = {
        {"a left flick at 2.9", 2.9f, -600.0f, 3.0f, 0.0f},
        {"a right flick at 2.9", 2.9f, 600.0f, 2.0f, 2.0f},
        {"slow at 2.4", 2.4f, -100.0f, 2.0f, 2.0f},
        {"slow at 2.6", 2.6f, 100.0f, 3.0f, 0.0f},
        {"exactly 400 is slow", 1.2f, 400.0f, 1.0f, 1.0f},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto carousel = MakeCarousel({"a.png", "b.png", "c.png"}, each.name);
        carousel->SetPage(2.0f);
        DragTo(*carousel, each.page, each.velocity);
        EXPECT_FALSE(carousel->IsDragging());
        EXPECT_TRUE(carousel->IsPaging());
        EXPECT_FLOAT_EQ(carousel->GetPageTarget(), each.target);
        const float took = Settle(*carousel);
        // A snap takes half a second per page of distance: 0.9 pages from 2.9 back to 2.0 take
        // 0.45 s, and 0.1 pages on to 3.0 take 0.05 s.
        EXPECT_NEAR(took, std::fabs(each.target - each.page) * 0.5f, kFrame + 1e-3f);
        // Compared exactly, because an arrival must land on the whole page with no rounding left
        // over that would keep a sliver of the neighbour visible.
        EXPECT_EQ(carousel->GetPage(), each.end);
    }
}

TEST_F(ScrollImageTest, TheSnapEasesAlongTheCatmullRomCurve) {
    auto carousel = MakeCarousel();
    carousel->NextPage();
    EXPECT_FLOAT_EQ(carousel->GetPageTarget(), 1.0f);
    // One page takes 0.5 s, so 0.125 s is a quarter of the way in time, but the curve gives only
    // about 0.203 of the page.
    carousel->Update(0.125f);
    // u = 0.25: (u + 3u^2 - 2u^3) / 2.
    EXPECT_NEAR(carousel->GetPage(), (0.25f + 3.0f * 0.0625f - 2.0f * 0.015625f) / 2.0f, 1e-5f);
    // Halfway in time the curve also gives half the page: (0.5 + 0.75 - 0.25) / 2 = 0.5.
    carousel->Update(0.125f);
    EXPECT_NEAR(carousel->GetPage(), 0.5f, 1e-5f);
    carousel->Update(0.25f);
    EXPECT_EQ(carousel->GetPage(), 1.0f);
    EXPECT_FALSE(carousel->IsPaging());

    // The page is already whole, so distance and duration are both 0, and even an update of 0
    // seconds has to finish the snap.
    carousel->NearestPage();
    carousel->Update(0.0f);
    EXPECT_FALSE(carousel->IsPaging()) << "a snap onto the page ends at the next update";
}

TEST_F(ScrollImageTest, AutoAdvanceStartsAfterThePauseAndAPressHoldsIt) {
    auto carousel = MakeCarousel();
    ASSERT_TRUE(carousel->FindProperty("Auto Scroll", "")->SetBool(true));
    // 199 frames make 1.99 s, just short of the pause of 2 s. The next step of 0.02 s passes it
    // clearly, so float rounding in the sum does not decide the result.
    for (int frame = 0; frame < 199; ++frame)
        carousel->Update(kFrame);
    EXPECT_FALSE(carousel->IsPaging());
    carousel->Update(0.02f);
    EXPECT_TRUE(carousel->IsPaging()) << "2 s after load";
    Settle(*carousel);
    EXPECT_EQ(carousel->GetPage(), 1.0f);

    SGestureEventInfo press;
    press.kind = kGesturePress;
    carousel->HandleSimpleTouchStart(press);
    EXPECT_TRUE(carousel->IsPressed());
    // Five seconds is well past the pause, so a countdown that kept running under the press would
    // have started a page turn.
    carousel->Update(5.0f);
    EXPECT_FALSE(carousel->IsPaging()) << "held";
    carousel->HandleSimpleTouchEnd(press);
    EXPECT_FLOAT_EQ(carousel->GetCountdown(), 2.0f) << "the full pause again";
    // 1.5 s stays below the restarted pause, and the further 0.6 s brings it to 2.1 s.
    carousel->Update(1.5f);
    EXPECT_FALSE(carousel->IsPaging());
    carousel->Update(0.6f);
    EXPECT_TRUE(carousel->IsPaging());
}

TEST_F(ScrollImageTest, EmptyOrDegenerateCarouselsNeitherCrashNorHang) {
    auto empty = MakeCarousel({}, "Empty");
    ASSERT_TRUE(empty->FindProperty("Auto Scroll", "")->SetBool(true));
    empty->NextPage();
    empty->NearestPage();
    EXPECT_FALSE(empty->IsPaging());
    // Five seconds, more than twice the pause, so auto advance falls due while there is no page to
    // go to.
    for (int frame = 0; frame < 500; ++frame)
        empty->Update(kFrame);
    DragTo(*empty, -1e30f, -1000.0f);
    empty->Update(kFrame);
    EXPECT_FALSE(empty->IsPaging());
    empty->UpdateGfxVisibility();

    auto narrow = MakeCarousel({"a.png", "b.png"}, "Narrow");
    narrow->SetWidth(0.0f);
    SDragGestureEventInfo start = At(0.0f);
    narrow->HandleDragStart(start);
    // Three units to the left count as three pages. With two pictures the 3.0 also shows that the
    // position is not wrapped while the drag lasts.
    SDragGestureEventInfo move = At(-3.0f);
    narrow->HandleDragUpdate(move);
    EXPECT_FLOAT_EQ(narrow->GetPage(), 3.0f) << "a width of 0 divides by 1";
    narrow->HandleDragCancel(move);
    Settle(*narrow);
    EXPECT_FALSE(std::isnan(narrow->GetPage()));

    auto far = MakeCarousel({"a.png", "b.png", "c.png"}, "Far");
    // At this size subtracting 3 from a float changes nothing, so wrapping by repeated subtraction
    // would not end. The NaN that follows must not stick either: page 1 set afterwards shows
    // normally, alone because it is whole.
    far->SetPage(-1e30f);
    far->SetPage(std::numeric_limits<float>::quiet_NaN());
    far->UpdateGfxVisibility();
    far->SetPage(1.0f);
    EXPECT_EQ(VisiblePages(*far), 1);

    auto single = MakeCarousel({"only.png"}, "Single");
    // Split as with several pages, 0.5 would leave the picture 100 units wide; with one page there
    // is no neighbour to fill the rest.
    single->SetPage(0.5f);
    EXPECT_TRUE(Page(*single, 0)->visible);
    EXPECT_FLOAT_EQ(Page(*single, 0)->width, kWidth) << "a single page stays whole";
}

TEST_F(ScrollImageTest, ChangingTheImagesRebuildsThePagesAndKeepsThePosition) {
    auto carousel = MakeCarousel();
    carousel->SetPage(1.0f);
    carousel->SetImages({"a.png", "b.png", "c.png", "d.png"});
    ASSERT_EQ(carousel->GetPageObjects().size(), 4u);
    EXPECT_EQ(Page(*carousel, 3)->imageName, "d.png");
    EXPECT_EQ(carousel->GetPage(), 1.0f);
    EXPECT_TRUE(Page(*carousel, 1)->visible);
    // A name that leads out of the game's files still gets its page, with an empty image name, so
    // page indexes keep matching the list.
    carousel->SetImages({"a.png", "../../etc/passwd"});
    ASSERT_EQ(carousel->GetPageObjects().size(), 2u);
    EXPECT_EQ(Page(*carousel, 1)->imageName, "") << "nothing outside the game's files";
    // No update runs in between: a new width must reach the visible page at once. Page 1 is whole
    // here, so it takes all 300 units.
    carousel->SetWidth(300.0f);
    EXPECT_FLOAT_EQ(Page(*carousel, 1)->width, 300.0f);
}

} // namespace
} // namespace scroll_image
} // namespace Velto::Test
