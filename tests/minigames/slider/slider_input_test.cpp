// The slider board's input: a click flies the block to the end of its free run on the clicked
// side at "Block speed", with the slide events at once and on arrival; a drag chooses one axis
// near a cell centre and keeps it, is clamped to the free run and lands on the cell under the
// pivot; a cancel snaps. A click or grab on a block still flying lands it first. Hovering shows
// the side's arrow and the cursor on layer 6.
#include "slider_kit.h"

#include "core/value_text.h"
#include "hierarchy/object_2d_flight.h"
#include "widgets/panel.h"

#include <map>
#include <set>

namespace Velto::Test {
namespace {

// Open everywhere; the corner cell that must be covered keeps the board from being solved
// by every slide.
constexpr const char* kInputBoard = "XXXXX\\nX   X\\nX   X\\nX  cX\\nXXXXX";

// Feeds hand-made clicks, hovers and drag records straight into a slider board and checks where
// its blocks stand, which cells they cover and which events fire. Boards here mostly have 3 by 3
// cells of 100 units, so cell centres lie at 50, 150 and 250. A test builds the board and its
// blocks, calls TakeLog to drop what has been logged so far, acts, and then compares the new log
// in exact order. Drag begins a drag and moves it but leaves it open, so a test ends it with
// Release or DragCancel where the landing matters.
class SliderInputTest : public SliderKit {
protected:
    void Drag(const std::shared_ptr<CSliderBoard>& board, float x, float y, std::initializer_list<vec2> moves) {
        SDragGestureEventInfo start = DragAt(x, y);
        board->DragStart(start);
        EXPECT_EQ(start.renderGroup, -1);
        vec2 at{x, y};
        for (const vec2& to : moves) {
            // The translation is the step since the previous point, not since the start: from
            // 50,50 through 70,50 to 120,50 the records carry 20,0 and then 50,0.
            SDragGestureEventInfo update = DragAt(to.x, to.y, to.x - at.x, to.y - at.y);
            board->DragUpdate(update);
            at = to;
        }
    }
    // The end record sits at 0,0 with no translation, so the landing cell has to come from where
    // the block stands and not from the pointer's last position.
    void Release(const std::shared_ptr<CSliderBoard>& board) {
        SDragGestureEventInfo end = DragAt(0.0f, 0.0f);
        board->DragEnd(end);
    }
};

TEST_F(SliderInputTest, AClickInTheLeftTriangleFliesTheBlockToTheFirstColumnAtTheBlockSpeed) {
    auto board = MakeBoard(kInputBoard, 3, 3);
    auto single = MakeBlock(board, "Single", "O", 2, 1);
    TakeLog();
    // 210,150 lies in the cell that spans 200 to 300, left of its centre at 250 and level with it,
    // which puts it in the left triangle.
    board->MouseClick(0, {210.0f, 150.0f});
    // On a click the block's event comes before the board's; a drag begins with the board's event
    // first.
    EXPECT_EQ(TakeLog(), (GameKitLog{"Single OnSlideBegin", "Board OnSlideBegin"}));
    EXPECT_EQ(GridOf(*single), "0,1") << "the grid position changes at once";
    // The cover already shows the block in the first column although it is still drawn near the
    // third, so other blocks have to respect the destination from the start of the flight.
    EXPECT_EQ(Cover(*board), ".../S../...");
    ASSERT_TRUE(single->IsFlightActive());
    // The way from centre 250 to centre 50 is 200 units, and at 400 units a second that takes half
    // a second.
    EXPECT_FLOAT_EQ(single->GetFlight()->GetTotalDuration(), 200.0f / 400.0f);
    // Sixteen frames make a quarter of a second: 0.25 * 400 = 100 units, so x goes from 250 to
    // 150.
    RunFrames(16);
    EXPECT_NEAR(single->GetPosition().x, 150.0f, 0.01f) << "half way after a quarter of a second";
    EXPECT_TRUE(TakeLog().empty());
    Land(*board);
    EXPECT_FLOAT_EQ(single->GetPosition().x, 50.0f);
    EXPECT_EQ(TakeLog(), (GameKitLog{"Single OnSlideEnd", "Board OnSlideEnd"}));
    EXPECT_EQ(single->GetGfxParam(), CSliderBlock::kRestLayer);
}

TEST_F(SliderInputTest, TheTrianglesAndHalvesPickTheSideByType) {
    auto board = MakeBoard(kInputBoard, 3, 3);
    auto single = MakeBlock(board, "Single", "O", 1, 1);
    struct Case {
        int type;
        vec2 point;
        std::int32_t side;
    };
    // The block's centre is 150,150. The halves meet on the centre line, and a point exactly on it
    // belongs to the left or upper side: for type 1, x = 150 is left and 151 is right; for type 2,
    // y = 150 is up and 151 is down. Type 0 has no side and gives 0.
    for (const Case& c : {Case{3, {110, 150}, CSliderBoard::kLeft}, Case{3, {190, 150}, CSliderBoard::kRight},
                          Case{3, {150, 110}, CSliderBoard::kUp}, Case{3, {150, 190}, CSliderBoard::kDown},
                          Case{1, {150, 110}, CSliderBoard::kLeft}, Case{1, {151, 110}, CSliderBoard::kRight},
                          Case{2, {110, 150}, CSliderBoard::kUp}, Case{2, {110, 151}, CSliderBoard::kDown},
                          Case{0, {110, 150}, 0}}) {
        Set(single, "Block Type", std::to_string(c.type));
        EXPECT_EQ(board->GetSideAtPoint(*single, c.point), c.side) << c.type << " at " << c.point.x << "," << c.point.y;
    }
}

TEST_F(SliderInputTest, AClickOnABlockedSideStartsNoFlightAndFiresNothing) {
    auto board = MakeBoard(kInputBoard, 3, 3);
    auto single = MakeBlock(board, "Single", "O", 0, 1);
    auto other = MakeBlock(board, "Other", "O", 0, 0);
    TakeLog();
    // The left side is closed by the border, and the next click, in the upper triangle, is closed
    // by the block in 0,0. Neither may log even a begin event.
    board->MouseClick(0, {10.0f, 150.0f});
    board->MouseClick(0, {50.0f, 110.0f});
    EXPECT_FALSE(single->IsFlightActive());
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(GridOf(*single), "0,1");
    // The lower triangle of the same block leads to the free cell 0,2, which shows that the two
    // refused clicks left the block usable.
    board->MouseClick(0, {50.0f, 190.0f});
    EXPECT_EQ(GridOf(*single), "0,2") << "the free side still slides";
    EXPECT_EQ(other->GetCurrentY(), 0);
}

TEST_F(SliderInputTest, ADiagonalStartDoesNotMoveAndAHorizontalLockThenIgnoresVerticalMotion) {
    auto board = MakeBoard(kInputBoard, 3, 3);
    auto single = MakeBlock(board, "Single", "O", 0, 1);
    TakeLog();
    // Ten units on both axes favour neither, so the lock stays 0 and the block stays on its
    // centre, yet the slide has already begun for the events.
    Drag(board, 50.0f, 150.0f, {{60.0f, 160.0f}});
    EXPECT_FLOAT_EQ(single->GetPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(single->GetPosition().y, 150.0f);
    EXPECT_EQ(board->GetAxisLock(), 0);
    EXPECT_EQ(TakeLog(), (GameKitLog{"Board OnSlideBegin", "Single OnSlideBegin"})) << "on the first update";
    // The step of 30 against 5 settles the horizontal axis. The block ends at 90, not at 50 + 30 =
    // 80, because it catches up with the pointer, including the 10 units moved while no axis was
    // chosen.
    SDragGestureEventInfo update = DragAt(90.0f, 165.0f, 30.0f, 5.0f);
    board->DragUpdate(update);
    // The lock names an axis through one of its sides: kRight stands for horizontal motion in
    // either direction.
    EXPECT_EQ(board->GetAxisLock(), CSliderBoard::kRight);
    EXPECT_FLOAT_EQ(single->GetPosition().x, 90.0f);
    EXPECT_FLOAT_EQ(single->GetPosition().y, 150.0f);
    // This step is mostly vertical, 115 against 5, but the lock is kept for the rest of the drag,
    // so only the 5 units across count.
    SDragGestureEventInfo down = DragAt(95.0f, 280.0f, 5.0f, 115.0f);
    board->DragUpdate(down);
    EXPECT_FLOAT_EQ(single->GetPosition().x, 95.0f);
    EXPECT_FLOAT_EQ(single->GetPosition().y, 150.0f) << "the vertical motion no longer moves it";
    EXPECT_TRUE(TakeLog().empty()) << "one begin a drag";
}

TEST_F(SliderInputTest, ATypedBlockIgnoresTheOtherAxis) {
    auto board = MakeBoard(kInputBoard, 3, 3);
    auto across = MakeBlock(board, "Across", "O", 1, 1, 1);
    // Type 1 moves only sideways. A purely vertical drag gives it nothing to follow, and the axis
    // is not locked either.
    Drag(board, 150.0f, 150.0f, {{150.0f, 230.0f}});
    EXPECT_FLOAT_EQ(across->GetPosition().y, 150.0f);
    EXPECT_EQ(board->GetAxisLock(), 0);
    Release(board);
    Set(across, "Block Type", "2");
    Drag(board, 150.0f, 150.0f, {{230.0f, 150.0f}});
    EXPECT_FLOAT_EQ(across->GetPosition().x, 150.0f);
    // A new drag starts here without a release of the one before. The block never left 150,150, so
    // the same point grabs it again, and the vertical motion that type 2 allows now moves it.
    Drag(board, 150.0f, 150.0f, {{150.0f, 210.0f}});
    EXPECT_FLOAT_EQ(across->GetPosition().y, 210.0f);
}

TEST_F(SliderInputTest, ADragStopsAtTheLastFreeCentreAndNeverOverlapsAnotherBlock) {
    auto board = MakeBoard(kInputBoard, 3, 3);
    auto el = MakeBlock(board, "L", "O\\nX", 0, 0);
    auto wall = MakeBlock(board, "Wall", "O", 2, 1);
    // The pivot's own row is free up to the border, but the piece below it would enter the wall's
    // cell 2,1. The free run counts all pieces, so the pivot stops at column 1, x = 150, although
    // the pointer goes on to 290.
    Drag(board, 50.0f, 50.0f, {{80.0f, 52.0f}, {120.0f, 52.0f}, {290.0f, 60.0f}});
    EXPECT_FLOAT_EQ(el->GetPosition().x, 150.0f);
    EXPECT_EQ(Cover(*board), ".L./.LW/...") << "the cover follows the drag";
    // Unlike a click, which changes the grid position at once, a drag moves only the cover until
    // it ends.
    EXPECT_EQ(GridOf(*el), "0,0") << "the grid position waits for the end";
    Release(board);
    EXPECT_FALSE(el->IsFlightActive()) << "released on a centre";
    EXPECT_EQ(GridOf(*el), "1,0");
    EXPECT_EQ(GridOf(*wall), "2,1");
}

TEST_F(SliderInputTest, AReleaseHalfWayFliesToThePivotCellAndOnACentreEndsAtOnce) {
    auto board = MakeBoard(kInputBoard, 3, 3);
    auto single = MakeBlock(board, "Single", "O", 0, 0);
    TakeLog();
    Drag(board, 50.0f, 50.0f, {{70.0f, 50.0f}, {120.0f, 50.0f}});
    EXPECT_FLOAT_EQ(single->GetPosition().x, 120.0f);
    // Drops the begin events of the drag, so that the empty log after the release proves the end
    // events wait for the landing.
    TakeLog();
    Release(board);
    ASSERT_TRUE(single->IsFlightActive());
    // At 120 the pivot is inside the cell from 100 to 200, so the block heads for its centre. The
    // logical position and the grid position hold that destination while the flight still runs.
    EXPECT_FLOAT_EQ(single->GetLogicalPosition().x, 150.0f);
    EXPECT_EQ(GridOf(*single), "1,0");
    EXPECT_TRUE(TakeLog().empty());
    Land(*board);
    EXPECT_FLOAT_EQ(single->GetPosition().x, 150.0f);
    EXPECT_EQ(TakeLog(), (GameKitLog{"Single OnSlideEnd", "Board OnSlideEnd"}));

    // Dragged exactly onto the centre at 250, the block has no way left to fly, so the release
    // itself has to fire the end events.
    Drag(board, 150.0f, 50.0f, {{170.0f, 50.0f}, {250.0f, 50.0f}});
    TakeLog();
    Release(board);
    EXPECT_FALSE(single->IsFlightActive());
    EXPECT_EQ(TakeLog(), (GameKitLog{"Single OnSlideEnd", "Board OnSlideEnd"}));
}

TEST_F(SliderInputTest, ACancelSnapsTheBlockOntoItsCellWithoutAFlight) {
    auto board = MakeBoard(kInputBoard, 3, 3);
    auto single = MakeBlock(board, "Single", "O", 0, 0);
    Drag(board, 50.0f, 50.0f, {{70.0f, 50.0f}, {140.0f, 50.0f}});
    TakeLog();
    SDragGestureEventInfo cancel = DragAt(140.0f, 50.0f);
    // At 140 the block is ten units short of the centre at 150. A release would fly them; the
    // cancel covers them at once and still fires both end events.
    board->DragCancel(cancel);
    EXPECT_FALSE(single->IsFlightActive());
    EXPECT_FLOAT_EQ(single->GetPosition().x, 150.0f);
    EXPECT_EQ(GridOf(*single), "1,0");
    EXPECT_EQ(TakeLog(), (GameKitLog{"Single OnSlideEnd", "Board OnSlideEnd"}));
    EXPECT_EQ(board->GetDraggedBlock(), nullptr);
}

TEST_F(SliderInputTest, AClickOrGrabOnAFlyingBlockLandsItFirstWithItsEndAndTheSolvedTest) {
    auto board = MakeBoard("XXXXX\\nXc  X\\nXXXXX", 3, 1);
    auto single = MakeBlock(board, "Single", "O", 2, 0);
    TakeLog();
    board->MouseClick(0, {210.0f, 50.0f});
    // Four frames are a sixteenth of a second, about 25 of the 200 units, so the block is still
    // drawn far from the cell it already covers.
    RunFrames(4);
    ASSERT_TRUE(single->IsFlightActive());
    EXPECT_EQ(TakeLog(), (GameKitLog{"Single OnSlideBegin", "Board OnSlideBegin"}));
    // Clicked again on its (logical) cell on the closed left: the running slide completes.
    board->MouseClick(0, {10.0f, 50.0f});
    EXPECT_FALSE(single->IsFlightActive());
    EXPECT_FLOAT_EQ(single->GetPosition().x, 50.0f) << "no block is left between cells";
    // The landing covers the "c" cell in column 0, so the solved event follows, after both end
    // events.
    EXPECT_EQ(TakeLog(), (GameKitLog{"Single OnSlideEnd", "Board OnSlideEnd", "Board OnSolved"}));

    // The "c" cell is in the middle here, so a block that lands in column 0 solves nothing and the
    // log ends with the board's end event.
    auto second = MakeBoard("XXXXX\\nX c X\\nXXXXX", 3, 1, 100.0f, nullptr, "Second");
    auto flier = MakeBlock(second, "Flier", "O", 2, 0);
    second->MouseClick(0, {210.0f, 50.0f});
    RunFrames(4);
    TakeLog();
    // The grab is at the destination, 50,50, not where the block is drawn: blocks are found
    // through the cells they cover.
    SDragGestureEventInfo start = DragAt(50.0f, 50.0f);
    second->DragStart(start);
    EXPECT_FALSE(flier->IsFlightActive());
    EXPECT_EQ(second->GetDraggedBlock(), flier);
    EXPECT_EQ(TakeLog(), (GameKitLog{"Flier OnSlideEnd", "Second OnSlideEnd"}));
}

TEST_F(SliderInputTest, ADragOutlivesItsBlockAndAGridGoneUnderIt) {
    auto board = MakeBoard(kInputBoard, 3, 3);
    auto single = MakeBlock(board, "Single", "O", 0, 0);
    Drag(board, 50.0f, 50.0f, {{70.0f, 50.0f}});
    ASSERT_EQ(board->GetDraggedBlock(), single);
    single->Destroy();
    EXPECT_EQ(board->GetDraggedBlock(), nullptr) << "a block leaving the list ends its drag";
    // The gesture can go on after its block is gone, so the update and the end have to do nothing
    // without a dragged block.
    SDragGestureEventInfo update = DragAt(90.0f, 50.0f, 20.0f, 0.0f);
    board->DragUpdate(update);
    Release(board);
    EXPECT_EQ(Cover(*board), ".../.../...");

    // The grid shrinks to nothing under a dragged block: the release still ends the slide.
    auto other = MakeBlock(board, "Other", "O", 1, 1);
    Drag(board, 150.0f, 150.0f, {{170.0f, 150.0f}});
    board->SetWidth(0.0f);
    TakeLog();
    Release(board);
    EXPECT_EQ(TakeLog(), (GameKitLog{"Other OnSlideEnd", "Board OnSlideEnd"}));
    EXPECT_EQ(board->GetDraggedBlock(), nullptr);
}

TEST_F(SliderInputTest, TheCursorShowsUseOverMovableBlocksAndLeavesLayerSixAloneWhenSwitchedOff) {
    auto board = MakeBoard(kInputBoard, 3, 3);
    auto single = MakeBlock(board, "Single", "O", 0, 0);
    auto fixed = MakeBlock(board, "Fixed", "O", 2, 2, 0);
    board->MouseMoveOver({50.0f, 50.0f});
    EXPECT_EQ(cursor->GetCursor(6).name, "type 9");
    board->MouseMoveOver({250.0f, 250.0f});
    EXPECT_EQ(cursor->GetCursor(6).name, "") << "not over a type 0 block";
    // Sets the cursor again first, as otherwise the leave would have nothing to clear.
    board->MouseMoveOver({50.0f, 50.0f});
    board->MouseLeave(nullptr);
    EXPECT_EQ(cursor->GetCursor(6).name, "");

    board->MouseMoveOver({50.0f, 50.0f});
    board->Skip();
    board->MouseMoveOver({50.0f, 50.0f});
    EXPECT_EQ(cursor->GetCursor(6).name, "") << "a locked board clears it";

    board->Reset();
    Set(board, "Block Use Cursor", "0");
    // A foreign cursor on the layer tells "left alone" from "cleared". The points below cover a
    // movable block, a type 0 block and an empty cell, and the leave must not clear it either.
    cursor->SetCursor(6, "someone else's");
    for (const vec2 point : {vec2{50, 50}, vec2{250, 250}, vec2{150, 150}})
        board->MouseMoveOver(point);
    board->MouseLeave(nullptr);
    EXPECT_EQ(cursor->GetCursor(6).name, "someone else's");
}

TEST_F(SliderInputTest, HoveringShowsTheArrowOfTheSideUnderThePointer) {
    auto board = MakeBoard(kInputBoard, 3, 3);
    auto single = MakeBlock(board, "Single", "O", 1, 1);
    std::map<std::string, std::shared_ptr<CPanel>> arrows;
    for (const char* side : {"Left", "Right", "Top", "Bottom"}) {
        arrows[side] = Make<CPanel>(std::string(side) + " arrow");
        // Hidden first, so that an arrow seen later can only have been shown by the hover.
        arrows[side]->Hide();
        Set(single, side, FormatGuid(arrows[side]->GetGuid()));
    }
    // Joins the names of all visible arrows, so an old arrow left on beside the new one would give
    // a longer text and fail the comparison.
    const auto shown = [&] {
        std::string names;
        for (const auto& [side, panel] : arrows)
            if (panel->IsVisible())
                names += side;
        return names;
    };
    board->MouseMoveOver({110.0f, 150.0f});
    EXPECT_EQ(shown(), "Left");
    board->MouseMoveOver({150.0f, 190.0f});
    EXPECT_EQ(shown(), "Bottom");
    board->MouseMoveOver({10.0f, 10.0f});
    EXPECT_EQ(shown(), "") << "no block there";
    // The point below is in the upper triangle, whose arrow is now unset; no other arrow may stand
    // in for it.
    Set(single, "Top", "");
    board->MouseMoveOver({150.0f, 110.0f});
    EXPECT_EQ(shown(), "") << "an empty reference is skipped";
}

TEST_F(SliderInputTest, TheBoardExpectsTheDragAndTheTapThatBringsItsClicks) {
    auto board = MakeBoard(kInputBoard, 3, 3);
    std::set<std::int32_t> kinds;
    board->GetExpectedGestures(kinds);
    // Compares the whole set, so an additional gesture kind fails as well as a lost one.
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureTap, kGestureDrag}));
}

} // namespace
} // namespace Velto::Test
