// The page-flipping book: spreads, turns by clicks, switchers and drags, the squeeze, the
// load and editor rules, custom positions, cursors, sounds and hints.
#include "panel_test_support.h"

#include "input/cursor.h"
#include "input/cursor_impl.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/guid_replacer.h"
#include "widgets/widget_hitmap_component.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "support/hierarchy_doubles.h"
#include "support/widgets_hint_hook_double.h"
#include "widgets/book.h"
#include "widgets/book_page.h"

namespace Velto::Test {

// Stands in for the game's switcher: a widget with a "Switcher type" that learns its book.
class CTestPageSwitcher : public CWidget, public IBookPageSwitcherLink {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        // Binds the field name to the member by its offset, so the book can read the switcher's
        // type through reflection.
        classInfo->AddField(CreateIntField("", "Switcher type", VELTO_FIELD_OFFSET(CTestPageSwitcher, type)));
        return true;
    }
    // Kept as a weak pointer: the switcher knows its book without keeping it alive.
    void SetBook(const std::weak_ptr<CBook>& linked) override { book = linked; }

    // The default stands for a "next" switcher; MakeBook gives the other one the "previous" type.
    std::int32_t type = 0;
    std::weak_ptr<CBook> book;
};

VELTO_RTTI_CLASS(CTestPageSwitcher, CWidget, "CTestPageSwitcher", 0);

namespace {

using Lines = std::vector<std::string>;
constexpr float kPageWidth = 100.0f;

class BookTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // Set after the base SetUp and taken out before the base TearDown, so the fixture's own
        // cursor is the one the widgets reach through the core.
        core.cursor = cursor;
    }
    void TearDown() override {
        // The test's own references are dropped before the base fixture takes the hierarchy down.
        book.reset();
        pages.clear();
        next.reset();
        previous.reset();
        core.cursor.reset();
        PanelFixture::TearDown();
    }

    // A book of n pages whose "OnShow" and "OnHide" groups log "show i" and "hide i", with a
    // "next" and a "previous" switcher; loaded at page c.
    void MakeBook(std::int32_t c = 0, std::int32_t n = 6, bool allowFront = true, bool allowBack = true,
                  float flipTime = 1.0f) {
        // Replaces the book and pages of an earlier call, which lets tests call this once per
        // case. The pages are not positioned, since these tests call their handlers directly and
        // not by hit test.
        book = Make<CBook>("Book");
        pages.clear();
        std::vector<reference_ptr<CBookPage>> references;
        for (std::int32_t index = 0; index < n; ++index) {
            auto page = Make<CBookPage>("Page " + std::to_string(index));
            page->SetWidth(kPageWidth);
            page->SetHeight(140.0f);
            for (const char* group : {"OnShow", "OnHide"}) {
                // The two groups are found by name under the page, and the action inside each
                // writes its line to the shared log when the group runs.
                const auto holder = Make<CHierarchyObject>(group, page);
                const std::string name = std::string(group) == "OnShow" ? "show " : "hide ";
                Make<CLoggedAction>(name + std::to_string(index), holder)->log = &log;
            }
            references.emplace_back(page);
            pages.push_back(page);
        }
        next = Make<CTestPageSwitcher>("Next");
        previous = Make<CTestPageSwitcher>("Previous");
        previous->type = CBook::kSwitcherPrevious;
        ASSERT_TRUE(SetField(*book, "Pages", references));
        ASSERT_TRUE(SetField(*book, "Page switchers",
                             std::vector<reference_ptr<CBookPageSwitcher>>{reference_ptr<CBookPageSwitcher>(next),
                                                                           reference_ptr<CBookPageSwitcher>(previous)}));
        ASSERT_TRUE(SetField(*book, "Current page number", c));
        ASSERT_TRUE(SetField(*book, "Page flip time", flipTime));
        ASSERT_TRUE(SetField(*book, "Allow closing on front cover", allowFront));
        ASSERT_TRUE(SetField(*book, "Allow closing on back cover", allowBack));
        // Comes after the fields are set, because loading is what corrects the number, links the
        // switchers and shows the first spread.
        book->OnLoaded();
        // Drops what loading logged, so a test sees lines from its own actions alone.
        log.clear();
    }
    // One frame of the book, its pages and switchers.
    void Step(float seconds) {
        // Unlike a step of the pages alone, this also moves the book's slide and the switchers'
        // fades.
        book->Update(seconds);
        for (const auto& page : pages)
            page->Update(seconds);
        next->Update(seconds);
        previous->Update(seconds);
    }
    // Calls the page's click handler directly, so it works on a page that is covered or partly
    // turned.
    void Click(std::int32_t index) { pages[static_cast<std::size_t>(index)]->MouseClick(0, {}); }
    CBookPage& PageAt(std::int32_t index) { return *pages[static_cast<std::size_t>(index)]; }
    // Numbers come out in page order, whatever order the turns began in.
    std::vector<std::int32_t> Flipping() const {
        std::vector<std::int32_t> indices;
        for (const auto& page : pages)
            if (page->IsFlipping())
                indices.push_back(page->GetPageIndex());
        return indices;
    }
    // Looks at the pages' own visibility flags, not at their scale, so a page squeezed to nothing
    // still counts as visible.
    std::vector<std::int32_t> VisiblePages() const {
        std::vector<std::int32_t> indices;
        for (const auto& page : pages)
            if (page->IsVisibleLocal())
                indices.push_back(page->GetPageIndex());
        return indices;
    }
    static SDragGestureEventInfo DragAt(float x, float y) {
        SDragGestureEventInfo info;
        info.kind = kGestureDrag;
        info.position = {x, y};
        return info;
    }
    // Returns the lines since the last call and leaves the log empty, so successive expectations
    // don't overlap.
    Lines TakeLog() { return std::exchange(log, {}); }

    // A back end with no files and no window: the layers are kept, no picture is built.
    std::shared_ptr<CCursor> cursor =
        std::make_shared<CCursor>(std::make_shared<WindowsCursorImpl>(SCursorImplServices{}), false);
    std::shared_ptr<CBook> book;
    std::vector<std::shared_ptr<CBookPage>> pages;
    std::shared_ptr<CTestPageSwitcher> next;
    std::shared_ptr<CTestPageSwitcher> previous;
    Lines log;
};

}  // namespace

TEST_F(BookTest, AClickOnTheClosedFrontCoverOpensTheBook) {
    MakeBook(0);
    // Left pages (odd) are visible up to the current left one, right pages (even) from the current
    // right one on. Closed at the front, that leaves 0, 2 and 4, with the later ones lying under
    // the cover.
    EXPECT_EQ(VisiblePages(), (std::vector<std::int32_t>{0, 2, 4}));
    EXPECT_TRUE(PageAt(0).IsActive());
    EXPECT_TRUE(PageAt(0).IsVisited());
    // Closed: neither switcher shows.
    EXPECT_EQ(next->GetColor().a, 0.0f);
    EXPECT_TRUE(next->IsNoInput());
    EXPECT_TRUE(previous->IsNoInput());
    // Loading has linked the switcher to the book.
    EXPECT_EQ(next->book.lock(), book);

    Click(0);
    EXPECT_EQ(Flipping(), (std::vector<std::int32_t>{0, 1}));
    // A closed book has a single page in its spread, so one group runs.
    EXPECT_EQ(TakeLog(), Lines{"hide 0"});
    EXPECT_FALSE(PageAt(0).IsActive());
    EXPECT_TRUE(book->IsAnyPageFlipping());
    EXPECT_TRUE(PageAt(1).IsAnimating());
    Step(0.6f);
    EXPECT_EQ(book->GetCurrentPage(), 0) << "the number changes only as the turn ends";
    // Together with the 0.6 before it, this completes the flip time of one second.
    Step(0.4f);
    EXPECT_EQ(Flipping(), std::vector<std::int32_t>{});
    EXPECT_EQ(book->GetCurrentPage(), 1);
    EXPECT_EQ(book->GetLeftPageIndex(), 1);
    EXPECT_EQ(book->GetRightPageIndex(), 2);
    // The arriving spread logs its left page before its right one.
    EXPECT_EQ(TakeLog(), (Lines{"show 1", "show 2"}));
    EXPECT_TRUE(PageAt(1).IsActive() && PageAt(1).IsVisited() && PageAt(2).IsActive());
    // The turned cover ends squeezed to nothing, and the back of the same leaf stands at full
    // width.
    EXPECT_EQ(PageAt(0).GetScale().x, 0.0f);
    EXPECT_EQ(PageAt(1).GetScale().x, 1.0f);
    // "previous" would close the front cover: it stays hidden; "next" fades in.
    Step(0.2f);
    EXPECT_FALSE(next->IsNoInput());
    EXPECT_EQ(next->GetColor().a, 1.0f);
    EXPECT_TRUE(previous->IsNoInput());
    EXPECT_EQ(previous->GetColor().a, 0.0f);
}

TEST_F(BookTest, ClosingTheBackCoverIsRefusedByClickAndDragWhenNotAllowed) {
    for (const bool allowed : {false, true}) {
        // From the spread 3 | 4 the next turn forward arrives at 5, the back cover, which is the
        // turn the permission governs.
        MakeBook(3, 6, true, allowed);
        Click(4);
        EXPECT_EQ(Flipping(), allowed ? (std::vector<std::int32_t>{4, 5}) : std::vector<std::int32_t>{}) << allowed;
        // Finishes a running turn at once, so the number is already the arrived one. Where the
        // turn was refused there is nothing to finish and it stays 3.
        book->StopAnimations();
        for (const auto& page : pages)
            page->StopAnimations();
        EXPECT_EQ(book->GetCurrentPage(), allowed ? 5 : 3);
    }
    MakeBook(3, 6, true, false);
    SDragGestureEventInfo info = DragAt(80.0f, 50.0f);
    info.renderGroup = 13;
    PageAt(4).HandleDragStart(info);
    // The refused page still writes its own render group into the event, 7 in place of the 13 it
    // came with.
    EXPECT_EQ(info.renderGroup, 7);
    EXPECT_FALSE(PageAt(4).IsDragging());
    EXPECT_EQ(TakeLog(), Lines{}) << "a refused drag hides nothing";
    // The front cover may always be opened, but closing it needs its permission.
    MakeBook(1, 6, false, true);
    // Page 1 is the back of the front cover's leaf, so turning it would close the book.
    Click(1);
    EXPECT_EQ(Flipping(), std::vector<std::int32_t>{});
    PageAt(1).HandleDragStart(info);
    EXPECT_FALSE(PageAt(1).IsDragging());
}

TEST_F(BookTest, BothNumbersOfASpreadTurnToTheSameNeighbours) {
    struct Case {
        std::int32_t c;
        bool forward;
        std::int32_t arrives;
    };
    // Either number of a spread may be current. Forward arrives at the next left page, 5, and
    // backward at the previous right page, 2.
    const Case cases[] = {{3, true, 5}, {4, true, 5}, {3, false, 2}, {4, false, 2}};
    for (const Case& each : cases) {
        MakeBook(each.c);
        EXPECT_EQ(book->GetLeftPageIndex(), 3);
        EXPECT_EQ(book->GetRightPageIndex(), 4);
        // Odd pages up to 3 and even pages from 4 on: page 1 lies under 3, and page 2 is hidden on
        // the turned side.
        EXPECT_EQ(VisiblePages(), (std::vector<std::int32_t>{1, 3, 4})) << each.c;
        if (each.forward)
            book->FlipForward();
        else
            book->FlipBackward();
        Step(1.0f);
        EXPECT_EQ(book->GetCurrentPage(), each.arrives) << each.c << (each.forward ? " forward" : " backward");
    }
    // From spread 1 | 2 backward closes the front cover: c = 0.
    MakeBook(2);
    book->FlipBackward();
    Step(1.0f);
    EXPECT_EQ(book->GetCurrentPage(), 0);
    // The page that turns is hidden first. Going backward that is the left page 1, while a forward
    // turn from the same spread logs "hide 2" first.
    EXPECT_EQ(TakeLog(), (Lines{"hide 1", "hide 2", "show 0"}));
}

TEST_F(BookTest, QuickClicksTurnSeveralLeavesWithOneHideAndOneShow) {
    // Collects the names of sounds played while it is in scope.
    RecordingSoundHook sounds;
    MakeBook(1);
    ASSERT_TRUE(SetField(*book, "Page flip sound", std::string("page_flip")));
    Click(2);
    Step(0.2f);
    // Page 2 is already turning, yet a second click on it starts the next leaf, 4 and 5.
    Click(2);
    EXPECT_EQ(Flipping(), (std::vector<std::int32_t>{2, 3, 4, 5}));
    // One hide for the spread that was showing. The spread 3 | 4 in between never settles, so it
    // gets neither a show nor a hide.
    EXPECT_EQ(TakeLog(), (Lines{"hide 2", "hide 1"}));
    EXPECT_EQ(sounds.played, (Lines{"page_flip", "page_flip"}));
    // The other way is refused while leaves turn forward.
    book->FlipBackward();
    EXPECT_EQ(Flipping(), (std::vector<std::int32_t>{2, 3, 4, 5}));
    // The first leaf has now had 1.1 seconds and is done; the second, started 0.2 later, has had
    // 0.9 and still turns.
    Step(0.9f);
    EXPECT_EQ(book->GetCurrentPage(), 3);
    EXPECT_EQ(TakeLog(), Lines{}) << "no spread is shown while a leaf still turns";
    Step(0.2f);
    EXPECT_EQ(book->GetCurrentPage(), 5);
    // The book ends closed on its back cover, so the one page there is shown.
    EXPECT_EQ(TakeLog(), Lines{"show 5"});
    // Closed on the back cover: "previous" stays hidden, and so does "next".
    EXPECT_TRUE(previous->IsNoInput());
    EXPECT_TRUE(next->IsNoInput());
}

TEST_F(BookTest, TheSqueezeNarrowsTheLeavingFaceThenWidensTheArrivingOne) {
    MakeBook(1);
    struct Case {
        std::int32_t page;
        bool forward;
        float t;
        vec2 scale;
    };
    // The leaving face has width 1 - 2t in the first half and the arriving one 2t - 1 in the
    // second: t = 0.25 and t = 0.75 both give 0.5. A face that is not showing has both scales at
    // 0. Going backward, pages 2 and 3 swap roles, and t outside 0 to 1 is clamped.
    const Case cases[] = {
        {2, true, 0.25f, {0.5f, 1.0f}},  {2, true, 0.75f, {0.0f, 0.0f}},  {3, true, 0.25f, {0.0f, 0.0f}},
        {3, true, 0.75f, {0.5f, 1.0f}},  {3, false, 0.25f, {0.5f, 1.0f}}, {3, false, 0.75f, {0.0f, 0.0f}},
        {2, false, 0.25f, {0.0f, 0.0f}}, {2, false, 0.75f, {0.5f, 1.0f}}, {2, true, -1.0f, {1.0f, 1.0f}},
        {3, true, 2.0f, {1.0f, 1.0f}},
    };
    for (const Case& each : cases) {
        PageAt(each.page).SetFlipScale(each.t, each.forward);
        EXPECT_EQ(PageAt(each.page).GetScale().x, each.scale.x) << each.page << " " << each.t << " " << each.forward;
        EXPECT_EQ(PageAt(each.page).GetScale().y, each.scale.y) << each.page << " " << each.t << " " << each.forward;
    }
    // A running turn squeezes by its elapsed share of the flip time.
    Click(2);
    // The flip time is one second, so the seconds stepped are the share of the turn.
    Step(0.25f);
    EXPECT_EQ(PageAt(2).GetScale().x, 0.5f);
    EXPECT_EQ(PageAt(3).GetScale().x, 0.0f);
    Step(0.5f);
    EXPECT_EQ(PageAt(2).GetScale().x, 0.0f);
    EXPECT_EQ(PageAt(3).GetScale().x, 0.5f);
}

TEST_F(BookTest, AQuickNearlyHorizontalDragCompletesTheTurnAndASlowOneFallsBack) {
    struct Case {
        const char* label;
        float heldSeconds;
        float endDy;
        std::int32_t endsAt;
    };
    // A turn completes when the drag was both short in time and nearly level. Each of the two
    // failing cases breaks one of these conditions, and both end at 2, the right page of the
    // spread they began on.
    const Case cases[] = {
        {"quick and flat", 0.3f, 10.0f, 3},
        {"slow", 0.6f, 10.0f, 2},
        {"quick but steep", 0.3f, 80.0f, 2},
    };
    for (const Case& each : cases) {
        MakeBook(1);
        SDragGestureEventInfo info = DragAt(90.0f, 50.0f);
        PageAt(2).HandleDragStart(info);
        ASSERT_TRUE(PageAt(2).IsDragging()) << each.label;
        // The spread is hidden as soon as the drag starts, before it is known which way the leaf
        // will go.
        EXPECT_EQ(TakeLog(), (Lines{"hide 2", "hide 1"})) << each.label;
        EXPECT_TRUE(next->IsFading() || next->IsNoInput());
        // 80 units to the left on a page 100 wide: 40 % of the way.
        info.position = {10.0f, 50.0f + each.endDy};
        PageAt(2).HandleDragUpdate(info);
        // A full turn is two page widths, so 80 / 200 = 0.4 of the way leaves a width of 1 - 2 *
        // 0.4 = 0.2.
        EXPECT_FLOAT_EQ(PageAt(2).GetScale().x, 0.2f) << each.label;
        // Short of halfway the arriving face has no width yet, though it is already marked
        // visible.
        EXPECT_EQ(PageAt(3).GetScale().x, 0.0f) << each.label;
        EXPECT_TRUE(PageAt(3).IsVisibleLocal());
        // The time passes while the page is held, so it counts towards the length of the drag.
        Step(each.heldSeconds);
        PageAt(2).HandleDragEnd(info);
        EXPECT_FALSE(PageAt(2).IsDragging());
        // Letting go starts a turn in either case, onwards or back, and it runs from where the
        // drag left the leaf.
        EXPECT_TRUE(PageAt(2).IsFlipping()) << each.label;
        Step(1.0f);
        EXPECT_EQ(book->GetCurrentPage(), each.endsAt) << each.label;
        EXPECT_EQ(Flipping(), std::vector<std::int32_t>{}) << each.label;
        // The right page is 4 after a completed turn and 2 after one that fell back; it has to be
        // at full width both times.
        const std::int32_t right = book->GetRightPageIndex();
        EXPECT_EQ(PageAt(right).GetScale().x, 1.0f) << each.label;
    }
}

TEST_F(BookTest, ADragTheWrongWayHasNoProgressAndFallsBackAtOnce) {
    MakeBook(1);
    SDragGestureEventInfo info = DragAt(50.0f, 50.0f);
    PageAt(2).HandleDragStart(info);
    // Page 2 is a right page and turns to the left, so moving right by 45 counts as no progress
    // and it keeps its full width.
    info.position = {95.0f, 50.0f};
    PageAt(2).HandleDragUpdate(info);
    EXPECT_EQ(PageAt(2).GetScale().x, 1.0f);
    PageAt(2).HandleDragEnd(info);
    ASSERT_TRUE(PageAt(2).IsFlippingBackward());
    // With no progress there is no way to fall back, so the tiniest step ends the turn.
    Step(0.01f);
    EXPECT_EQ(Flipping(), std::vector<std::int32_t>{});
    // The book was loaded at 1. Falling back from the right page leaves the number at 2, which is
    // the same spread.
    EXPECT_EQ(book->GetCurrentPage(), 2);
    // Falling back shows the spread again, which balances the hide at the start of the drag.
    EXPECT_EQ(TakeLog(), (Lines{"hide 2", "hide 1", "show 1", "show 2"}));

    // A left page dragged to the right turns backward; finishing animations mid-drag drops it.
    PageAt(1).HandleDragStart(info);
    info.position = {135.0f, 50.0f};
    PageAt(1).HandleDragUpdate(info);
    // The drag starts where the last one ended, at x = 95, so reaching 135 is 40 / 200 = 0.2 of a
    // turn and leaves a width of 0.6.
    EXPECT_FLOAT_EQ(PageAt(1).GetScale().x, 0.6f);
    PageAt(1).StopAnimations();
    EXPECT_FALSE(PageAt(1).IsDragging());
    EXPECT_FALSE(PageAt(1).IsAnimating());
    // Dropped from the left page, the number becomes 1, the left half of the same spread.
    EXPECT_EQ(book->GetCurrentPage(), 1);
    EXPECT_EQ(PageAt(1).GetScale().x, 1.0f);
}

TEST_F(BookTest, LoadAndEditorRulesKeepTheNumberAndFlipTimeInRange) {
    struct Case {
        std::int32_t loaded;
        float flipTime;
        std::int32_t c;
        float time;
    };
    // On loading, a number equal to the page count (6) means closed on the back cover, 5. One
    // beyond it (7) or below zero falls to 0. Flip times under 0.1 are raised to 0.1.
    const Case cases[] = {{7, 0.05f, 0, 0.1f}, {6, 1.0f, 5, 1.0f}, {-1, 0.1f, 0, 0.1f}, {3, 0.5f, 3, 0.5f}};
    for (const Case& each : cases) {
        MakeBook(each.loaded, 6, true, true, each.flipTime);
        EXPECT_EQ(book->GetCurrentPage(), each.c) << each.loaded;
        EXPECT_FLOAT_EQ(book->GetFlipTime(), each.time) << each.loaded;
        // The book hands the corrected time on to its pages, which run the turns.
        EXPECT_FLOAT_EQ(PageAt(2).GetFlipDuration(), each.time) << each.loaded;
    }
    // Set in the editor, a number past the end closes the back cover, and the spread follows.
    MakeBook(0);
    const std::shared_ptr<IProperty> property = book->FindProperty("Current page number", "");
    // Goes through the property and not the bare field, so the book reacts to the change. Here 7
    // is cut to the last page, whereas the same number on loading gives 0.
    ASSERT_TRUE(property && property->SetInt(7));
    EXPECT_EQ(book->GetCurrentPage(), 5);
    EXPECT_EQ(VisiblePages(), (std::vector<std::int32_t>{1, 3, 5}));
    ASSERT_TRUE(property->SetInt(-3));
    EXPECT_EQ(book->GetCurrentPage(), 0);
    EXPECT_EQ(VisiblePages(), (std::vector<std::int32_t>{0, 2, 4}));
    ASSERT_TRUE(property->SetInt(2));
    EXPECT_EQ(VisiblePages(), (std::vector<std::int32_t>{1, 2, 4}));
    // Shown at once in the editor: "next" is usable in the spread 1 | 2.
    EXPECT_EQ(next->GetColor().a, 1.0f);
    // No step has run since the change, so in the editor the switcher does not wait for its fade.
    EXPECT_FALSE(next->IsNoInput());
}

TEST_F(BookTest, CustomPositionsSlideTheBookWithItsCovers) {
    MakeBook(0);
    ASSERT_TRUE(SetField(*book, "On front cover", vec2{-50.0f, 0.0f}));
    ASSERT_TRUE(SetField(*book, "On normal page", vec2{0.0f, 0.0f}));
    ASSERT_TRUE(SetField(*book, "On back cover", vec2{50.0f, 10.0f}));
    const std::shared_ptr<IProperty> custom = book->FindProperty("Use custom positions", "");
    // The positions were written as bare fields and moved nothing; switching the option on through
    // its property puts the book at the position for its current page, the front cover.
    ASSERT_TRUE(custom && custom->SetBool(true));
    EXPECT_EQ(book->GetPosition().x, -50.0f);
    Click(0);
    Step(0.5f);
    EXPECT_TRUE(book->IsMoving());
    // Opening slides from -50 to 0 over the same second as the turn, so half the time gives -25.
    EXPECT_FLOAT_EQ(book->GetPosition().x, -25.0f);
    // Stopping puts the book at the end of its slide instead of leaving it halfway.
    book->StopAnimations();
    EXPECT_FALSE(book->IsAnimating());
    EXPECT_EQ(book->GetPosition().x, 0.0f);
    // Dragging the back leaf slides the book with the drag.
    ASSERT_TRUE(book->FindProperty("Current page number", "")->SetInt(3));
    SDragGestureEventInfo info = DragAt(90.0f, 50.0f);
    PageAt(4).HandleDragStart(info);
    info.position = {40.0f, 50.0f};
    PageAt(4).HandleDragUpdate(info);
    // Moving 50 on a page 100 wide is a quarter of the turn, so the book is a quarter of the way
    // from (0, 0) to (50, 10), which is (12.5, 2.5).
    EXPECT_FLOAT_EQ(book->GetPosition().x, 12.5f);
    EXPECT_FLOAT_EQ(book->GetPosition().y, 2.5f);
}

TEST_F(BookTest, TheEditorDrawsACrossAtEachCustomPosition) {
    const auto editor = MakeEditorHierarchy();
    for (const bool inEditor : {false, true}) {
        // The renderer keeps collecting lines across passes, so each pass starts from an empty
        // list.
        renderer->debugLines.clear();
        // The same book is built in both passes; the hierarchy it lives in is the one difference.
        const auto shown = Make<CBook>("Book", nullptr, inEditor ? editor.get() : nullptr);
        ASSERT_TRUE(SetField(*shown, "Use custom positions", true));
        ASSERT_TRUE(SetField(*shown, "On front cover", vec2{100.0f, 50.0f}));
        ASSERT_TRUE(SetField(*shown, "On normal page", vec2{200.0f, 50.0f}));
        ASSERT_TRUE(SetField(*shown, "On back cover", vec2{300.0f, 60.0f}));
        shown->Render();
        if (!inEditor) {
            EXPECT_TRUE(renderer->debugLines.empty()) << "only the editor shows them";
            continue;
        }
        // Three positions with two strokes per cross.
        ASSERT_EQ(renderer->debugLines.size(), 6u);
        const auto& first = renderer->debugLines[0];
        // The arms reach 15 units each way from (100, 50): the first stroke runs from (115, 65) to
        // (85, 35), the second along the other diagonal.
        EXPECT_EQ(first.from.x, 115.0f);
        EXPECT_EQ(first.from.y, 65.0f);
        EXPECT_EQ(first.to.x, 85.0f);
        EXPECT_EQ(first.to.y, 35.0f);
        EXPECT_EQ(renderer->debugLines[1].from.y, 35.0f);
        EXPECT_EQ(renderer->debugLines[1].to.y, 65.0f);
        // The strokes come in pairs: red for the front cover, green for a normal page and blue for
        // the back cover.
        const float reds[] = {1, 1, 0, 0, 0, 0};
        const float greens[] = {0, 0, 1, 1, 0, 0};
        const float blues[] = {0, 0, 0, 0, 1, 1};
        for (std::size_t line = 0; line < 6; ++line) {
            EXPECT_EQ(renderer->debugLines[line].colour.r, reds[line]) << line;
            EXPECT_EQ(renderer->debugLines[line].colour.g, greens[line]) << line;
            EXPECT_EQ(renderer->debugLines[line].colour.b, blues[line]) << line;
        }
        // The last stroke belongs to the back cover's cross, 300 + 15.
        EXPECT_EQ(renderer->debugLines[5].from.x, 315.0f);
    }
}

TEST_F(BookTest, PagesSetCursorLayerFourWhileThePointerIsOverThem) {
    MakeBook(1);
    ASSERT_TRUE(SetField(PageAt(1), "Cursor", std::string("Hand")));
    PageAt(1).MouseEnter(nullptr, {});
    EXPECT_EQ(cursor->GetCursor(4).name, "Hand");
    // Leaving empties the page's layer, so the pointer no longer takes its picture from the page.
    PageAt(1).MouseLeave(nullptr);
    EXPECT_EQ(cursor->GetCursor(4).name, "");
    // This page has no "Cursor" name set, and the file in "Custom Cursor" ends up in the same
    // layer.
    ASSERT_TRUE(SetField(PageAt(2), "Custom Cursor", std::string("cursors/quill.png")));
    PageAt(2).MouseEnter(nullptr, {});
    EXPECT_EQ(cursor->GetCursor(4).name, "cursors/quill.png");
    std::set<std::int32_t> kinds;
    PageAt(2).GetExpectedGestures(kinds);
    // Pages ask for taps and drags, the two ways of turning a leaf.
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureTap, kGestureDrag}));
}

TEST_F(BookTest, APageNeedsAHintWhenRequiredAndUnseenOrWhenSomethingInsideHasOne) {
    RecordingHintHook hints;
    MakeBook(1);
    ASSERT_TRUE(SetField(PageAt(4), "Requied", true));
    // A page further on in the book is normally hidden and takes no input; this sets up that state
    // for the question.
    PageAt(4).SetVisible(false);
    PageAt(4).SetNoInput(true);
    EXPECT_TRUE(PageAt(4).NeedsHint());
    ASSERT_EQ(hints.questions.size(), 1u);
    // The page is made visible and usable while the hook is asked, then gets its earlier flags
    // back.
    EXPECT_TRUE(hints.questions[0].visible && hints.questions[0].inputEnabled) << "asked as shown";
    EXPECT_FALSE(PageAt(4).IsVisibleLocal()) << "restored";
    EXPECT_TRUE(PageAt(4).IsNoInput()) << "restored";
    PageAt(4).SetVisited(true);
    // The page is still marked "Requied", but once visited it no longer asks for a hint.
    EXPECT_FALSE(PageAt(4).NeedsHint());
    // The double answers by object name. Page 3 is not marked "Requied", so its hint comes from
    // this answer alone.
    hints.withHints.insert("Page 3");
    EXPECT_TRUE(PageAt(3).NeedsHint());
    EXPECT_FALSE(PageAt(2).NeedsHint());
}

TEST_F(BookTest, TheClassesRegisterTheirPropertiesInOrder) {
    const auto own = [](const std::shared_ptr<CClassTypeInfo>& classInfo) {
        Lines names;
        for (std::size_t index = 0; index < classInfo->GetFieldCount(); ++index) {
            const auto field = classInfo->GetField(index);
            // Inherited fields are left out by comparing the owner class, so changes in the base
            // widget don't touch these lists.
            if (field->GetOwnerClass() == classInfo)
                names.push_back(field->GetQualifiedName());
        }
        return names;
    };
    // The comparison covers order as well as names. The names are also what saved text and lookups
    // use, so renaming a field breaks existing data.
    EXPECT_EQ(own(CBook::StaticClassInfo()),
              (Lines{"Pages", "Page switchers", "Page flip time", "Current page number", "Allow closing on front cover",
                     "Allow closing on back cover", "Use custom positions", "On front cover", "On normal page",
                     "On back cover", "Page flip sound"}));
    EXPECT_EQ(own(CBookPage::StaticClassInfo()),
              (Lines{"Requied", "Cursor", "Custom Cursor", "Visited", "Active", "Events.OnShow", "Events.OnHide"}));
    EXPECT_EQ(own(CWidgetHitmapComponent::StaticClassInfo()),
              (Lines{"Generate hitmap", "Generation mode", "Generation quality", "Hitmap generation base"}));
    const auto field = CBookPage::StaticClassInfo()->FindField("Cursor");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetFlags() & kFieldFlag40, kFieldFlag40);
}

TEST_F(BookTest, TheTextFormKeepsPagesSwitchersAndSettings) {
    MakeBook(3);
    ASSERT_TRUE(SetField(*book, "Page flip sound", std::string("page_flip.wav")));
    ASSERT_TRUE(SetField(*book, "Allow closing on back cover", false));
    CXMLNodeEx written;
    written.SetName("SCHEMA");
    book->WriteXml(written);
    CMemoryStreamWriter bytes;
    written.WriteXML(&bytes);
    const std::string text(bytes.GetBytes().begin(), bytes.GetBytes().end());
    // References are GUIDs joined by '|', in list order.
    EXPECT_NE(text.find("<PROPERTY NAME=\"Pages\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<PROPERTY NAME=\"Allow closing on back cover\">0</PROPERTY>"), std::string::npos) << text;
    // MakeBook set the flip time to 1.0, which is the default, so the property is left out of the
    // text.
    EXPECT_EQ(text.find("Page flip time"), std::string::npos) << "defaults are not written";
    const auto copy = Make<CBook>("Copy");
    // The replacer is empty, so the GUIDs stay as written and the copy refers to the very pages of
    // the first book.
    copy->ReadXml(written, CGuidReplacer());
    copy->OnLoaded();
    ASSERT_EQ(copy->GetPageCount(), 6);
    for (std::int32_t index = 0; index < 6; ++index)
        EXPECT_EQ(copy->GetPage(index), pages[static_cast<std::size_t>(index)]) << index;
    EXPECT_EQ(copy->GetSwitchers().size(), 2u);
    EXPECT_EQ(copy->GetCurrentPage(), 3);
    // The copy's back cover stays shut, its turns play the sound.
    RecordingSoundHook sounds;
    copy->FlipForward();
    // The copy read the closed back cover from the text, and from 3 a forward turn would close it.
    EXPECT_FALSE(PageAt(4).IsFlipping());
    copy->FlipBackward();
    // One sound for the two calls: the refused turn plays nothing.
    EXPECT_EQ(sounds.played, Lines{"page_flip.wav"});
}

TEST_F(BookTest, ASavedBookLoadsWithItsPagesResolvedAndItsNumberCorrected) {
    const auto scene = Make<CHierarchyObject>("Scene");
    book = Make<CBook>("Book", scene);
    std::vector<reference_ptr<CBookPage>> references;
    for (std::int32_t index = 0; index < 4; ++index)
        references.emplace_back(Make<CBookPage>("Page " + std::to_string(index), scene));
    ASSERT_TRUE(SetField(*book, "Pages", references));
    // The number equals the page count. OnLoaded is not called on this book, so the 4 is saved
    // uncorrected.
    ASSERT_TRUE(SetField(*book, "Current page number", std::int32_t{4}));
    CMemoryStreamWriter writer;
    hierarchy->SaveRaw(writer, *scene);
    auto target = CreateHierarchy(false, false);
    // Handed to the fixture's list of hierarchies, which holds on to it along with the others.
    hierarchies.push_back(target);
    CMemoryStreamReader reader(writer.GetBytes());
    ASSERT_TRUE(target->LoadRaw(reader));
    const auto collection = target->CollectObjectsOfClass(CBook::StaticClassInfo());
    ASSERT_EQ(collection->GetObjects().size(), 1u);
    const auto loaded = std::dynamic_pointer_cast<CBook>(collection->GetObjects()[0]);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetPageCount(), 4);
    for (std::int32_t index = 0; index < 4; ++index) {
        const auto page = loaded->GetPage(index);
        ASSERT_TRUE(page) << index;
        // The loaded book points at the pages of its own hierarchy and not at the originals, which
        // still exist in the first one.
        EXPECT_EQ(page->GetOwningHierarchy(), target.get());
        EXPECT_EQ(page->GetPageIndex(), index);
    }
    // Saved at the page count: loaded closed on the back cover.
    EXPECT_EQ(loaded->GetCurrentPage(), 3);
    // Page 3 is odd and so a left page: closed on the back cover, the book has it as its left
    // index.
    EXPECT_EQ(loaded->GetLeftPageIndex(), 3);
    EXPECT_TRUE(loaded->GetPage(3)->IsActive());
}

} // namespace Velto::Test
