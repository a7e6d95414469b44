// The slider board without input: the solved test of cells and block targets with its single
// "OnSolved", "Skip" and "Reset", the grid following the board's size, blocks registering and
// leaving, invalid layouts of board and block, the open directions and ranges, the grid
// queries with a cell size of 0 and the debug outline an editor gets.
#include "slider_kit.h"

#include "core/log.h"
#include "minigames/framework/debug_shapes.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

// The row breaks are a backslash and an n, two characters of text, and not a newline. The outer
// ring of X is the wall and is not counted: five rows of five characters give a grid of 3 by 3
// cells, with (0, 0) at the first blank.
constexpr const char* kOpen3x3 = "XXXXX\\nX   X\\nX   X\\nX   X\\nXXXXX";

class SliderBoardTest : public SliderKit {
protected:
    // Reaches a board function by its registered name instead of a C++ call, so a renamed
    // registration fails here. A failed ASSERT returns from this helper only; the calling test
    // records the failure and runs on.
    void Call(const std::shared_ptr<CSliderBoard>& board, const char* name) {
        Function<void()> function;
        ASSERT_TRUE(board->BindFunction(name, function)) << name;
        function(nullptr);
    }
};

TEST_F(SliderBoardTest, TheDefaultBoardIsSolvedExactlyWhenItsTwoCellsAreCoveredAndFiresOnSolvedOnce) {
    auto board = Make<CSliderBoard>("Board");
    board->SetWidth(500.0f);
    board->SetHeight(300.0f);
    LogEvent(board, "OnSolved");
    LogEvent(board, "OnReset");
    ASSERT_EQ(board->GetColumns(), 5);
    ASSERT_EQ(board->GetRows(), 3);
    // The O is the bar's pivot and stands on the initial cell (0, 0); the X lies one row below.
    // Cover writes a block's first letter for each covered cell and a slash between rows, hence a
    // B in column 0 of the first two rows.
    auto bar = MakeBlock(board, "Bar", "O\\nX", 0, 0, 3, 4, 1);
    board->CheckSolved();
    EXPECT_FALSE(board->IsSolved());
    EXPECT_EQ(Cover(*board), "B..../B..../.....");

    // Each change places the bar again at once: first on (4, 0), then on (4, 1), where its two
    // pieces cover the last column of rows 1 and 2.
    Set(bar, "Initial grid position (X)", "4");
    Set(bar, "Initial grid position (Y)", "1");
    EXPECT_EQ(Cover(*board), "...../....B/....B") << "without a minigame a change puts blocks on their initial cells";
    // Empties the log, so that the next reading holds only what the two checks below add.
    TakeLog();
    board->CheckSolved();
    board->CheckSolved();
    EXPECT_TRUE(board->IsSolved());
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnSolved"})) << "once";

    // The bar's initial cell is by now the solving one, so the reset leaves it on a solved
    // arrangement. The flag is still cleared, and only the next check sets it and fires the event
    // again.
    Call(board, "Reset");
    EXPECT_FALSE(board->IsSolved());
    board->CheckSolved();
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnReset", "OnSolved"})) << "a reset lets the board be solved again";

    // Covering both cells is not enough when a block's target cell exists and it stands elsewhere.
    Set(bar, "Target grid position (X)", "0");
    // The target is now (0, 1), a real cell of the 5 by 3 grid, while the bar's pivot stands on
    // (4, 1).
    board->CheckSolved();
    EXPECT_FALSE(board->IsSolved());
    Set(bar, "Target grid position (X)", "-1");
    Set(bar, "Target grid position (Y)", "7");
    board->CheckSolved();
    EXPECT_TRUE(board->IsSolved()) << "a target outside the grid never fails";
}

// The marked cell is column 1 of a single row of two. The block starts on it and the check fails;
// on column 0 it leaves the cell empty and the same check passes.
TEST_F(SliderBoardTest, ACoveredCellThatMustBeEmptyKeepsTheBoardUnsolved) {
    for (const char* cell : {"H", "V", "C"}) {
        SCOPED_TRACE(cell);
        auto board = MakeBoard(std::string("XXXX\\nX ") + cell + "X\\nXXXX", 2, 1);
        auto single = MakeBlock(board, "Single", "O", 1, 0);
        TakeLog();
        board->CheckSolved();
        EXPECT_FALSE(board->IsSolved());
        Set(single, "Initial grid position (X)", "0");
        board->CheckSolved();
        EXPECT_TRUE(board->IsSolved());
        // Boards from MakeBoard log with their name in front, unlike the plain event names that
        // the first test logs itself.
        EXPECT_EQ(TakeLog(), (GameKitLog{"Board OnSolved"}));
        single->Destroy();
        board->Destroy();
    }
}

TEST_F(SliderBoardTest, SkipLocksAnUnsolvedBoardSilentlyAndFiresOnSolvedOnASolvedArrangement) {
    // A small c marks a cell that has to be covered, the opposite of the capital C in the test
    // above. With the block on column 0 the board is unsolved, on column 1 it is solved.
    auto board = MakeBoard("XXXX\\nX cX\\nXXXX", 2, 1);
    auto single = MakeBlock(board, "Single", "O", 0, 0);
    TakeLog();
    Call(board, "Skip");
    EXPECT_TRUE(board->IsInputLocked());
    EXPECT_FALSE(board->IsSolved());
    EXPECT_TRUE(TakeLog().empty());
    // The block fills x from 0 to 100 with its centre at 50, so this point lies on its right half,
    // with the free cell (1, 0) beside it. The lock is what keeps the block in place.
    board->MouseClick(0, {60.0f, 50.0f});
    EXPECT_EQ(GridOf(*single), "0,0") << "a locked board takes no click";

    Call(board, "Reset");
    EXPECT_FALSE(board->IsInputLocked());
    Set(single, "Initial grid position (X)", "1");
    TakeLog();
    Call(board, "Skip");
    EXPECT_TRUE(board->IsSolved());
    EXPECT_EQ(TakeLog(), (GameKitLog{"Board OnSolved"}));
    EXPECT_EQ(GridOf(*single), "1,0") << "a skip moves no block";
}

// Cells are the board's size divided by its columns and rows, and a block's position is the centre
// of its pivot's cell. At a width of 300, column 1 is centred at 1 * 100 + 50 = 150; at 600 it is
// 1 * 200 + 100 = 300. The height is untouched, so y stays the same.
TEST_F(SliderBoardTest, ANewWidthMovesTheCellCentresAndTheBlocks) {
    auto board = MakeBoard(kOpen3x3, 3, 3);
    auto el = MakeBlock(board, "L", "O\\nX\\nXX", 1, 0);
    EXPECT_FLOAT_EQ(board->GetCell(2, 1)->centre.x, 250.0f);
    EXPECT_FLOAT_EQ(el->GetPosition().x, 150.0f);
    EXPECT_FLOAT_EQ(el->GetWidth(), 200.0f);
    EXPECT_FLOAT_EQ(el->GetHeight(), 300.0f);
    EXPECT_FLOAT_EQ(el->GetPivot().x, 50.0f);
    board->SetWidth(600.0f);
    EXPECT_FLOAT_EQ(board->GetCellSize().x, 200.0f);
    EXPECT_FLOAT_EQ(board->GetCell(2, 1)->centre.x, 500.0f);
    EXPECT_FLOAT_EQ(board->GetCell(2, 1)->centre.y, 150.0f);
    EXPECT_FLOAT_EQ(el->GetPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(el->GetPosition().y, 50.0f);
    EXPECT_FLOAT_EQ(el->GetWidth(), 400.0f);
    EXPECT_FLOAT_EQ(el->GetPivot().x, 100.0f);
    // A piece left of the pivot moves the pivot right in the block's box.
    Set(el, "Block Layout", "XO");
    // The box is now two cells of 200 wide with the pivot in the second: 200 + 100 = 300. The
    // pivot keeps its cell (1, 0), so the new piece covers (0, 0) and the old pieces' cells are
    // freed.
    EXPECT_FLOAT_EQ(el->GetPivot().x, 300.0f);
    EXPECT_EQ(Cover(*board), "LL./.../...");
}

TEST_F(SliderBoardTest, ADestroyedBlockClearsItsCellsAndLeavesTheList) {
    auto board = MakeBoard(kOpen3x3, 3, 3);
    auto el = MakeBlock(board, "L", "O\\nX\\nXX", 0, 0);
    auto single = MakeBlock(board, "Single", "O", 2, 0);
    EXPECT_EQ(Cover(*board), "L.S/L../LL.");
    // The test still holds a pointer to the block, so its cells must be cleared by Destroy itself
    // and not by the object being freed.
    el->Destroy();
    EXPECT_EQ(Cover(*board), "..S/.../...");
    EXPECT_EQ(board->GetBlockCount(), 1u);
}

TEST_F(SliderBoardTest, ABlockWithAnInvalidLayoutCoversNothingAndCannotBeHit) {
    auto board = MakeBoard(kOpen3x3, 3, 3);
    // Two pivots make the layout invalid. As two pieces from (1, 1) down would fit the grid, it is
    // the layout and not the position that keeps the cells empty.
    auto broken = MakeBlock(board, "Broken", "O\\nO", 1, 1);
    EXPECT_TRUE(broken->GetPieces().empty());
    EXPECT_EQ(Cover(*board), ".../.../...");
    EXPECT_EQ(board->GetBlockAtPoint({150.0f, 150.0f}), nullptr);
    EXPECT_FLOAT_EQ(broken->GetWidth(), 100.0f) << "sized as one cell";
    EXPECT_FLOAT_EQ(broken->GetPivot().x, 50.0f);
    EXPECT_EQ(board->ComputeSlideRange(*broken).open, 0);
    Set(broken, "Block Layout", "O");
    EXPECT_EQ(Cover(*board), ".../.B./...") << "a valid layout reshapes it";
}

TEST_F(SliderBoardTest, AnInvalidBoardLayoutEmptiesTheBoardAndItsBlocksStayWhereTheyWere) {
    auto board = MakeBoard(kOpen3x3, 3, 3);
    auto single = MakeBlock(board, "Single", "O", 2, 2);
    // The middle row has three characters where the others have four. The board drops all its
    // cells, and the block keeps the position it had for column 2, 2 * 100 + 50 = 250.
    Set(board, "Board Layout", "XXXX\\nX  \\nXXXX");
    EXPECT_EQ(board->GetRows(), 0);
    EXPECT_EQ(board->GetColumns(), 0);
    EXPECT_TRUE(board->GetCells().empty());
    EXPECT_FLOAT_EQ(single->GetPosition().x, 250.0f);
    EXPECT_EQ(board->GetBlockAtPoint({250.0f, 250.0f}), nullptr);
    board->CheckSolved();
    EXPECT_FALSE(board->IsSolved()) << "an empty board is never tested";
}

TEST_F(SliderBoardTest, InTheEditorAnInitialPositionMovesTheBlockAndAMoveBetweenBoardsUpdatesBothLists) {
    auto first = MakeBoard(kOpen3x3, 3, 3, 100.0f, nullptr, "First");
    auto second = MakeBoard("XXXX\\nX  X\\nXXXX", 2, 1, 50.0f, nullptr, "Second");
    auto single = MakeBlock(first, "Single", "O", 0, 0);
    Set(single, "Initial grid position (X)", "2");
    EXPECT_EQ(Cover(*first), "..S/.../...");
    EXPECT_FLOAT_EQ(single->GetPosition().x, 250.0f);

    // The block keeps its initial column of 2, but the second board has only columns 0 and 1. It
    // joins that board's list all the same and covers nothing until its column fits; column 1 with
    // cells of 50 then puts it at 50 + 25 = 75.
    ASSERT_TRUE(hierarchy->MoveObject(single, second));
    EXPECT_EQ(first->GetBlockCount(), 0u);
    EXPECT_EQ(second->GetBlockCount(), 1u);
    EXPECT_EQ(Cover(*first), ".../.../...");
    EXPECT_EQ(Cover(*second), "..") << "its initial column 2 lies outside the second board";
    Set(single, "Initial grid position (X)", "1");
    EXPECT_EQ(Cover(*second), ".S");
    EXPECT_FLOAT_EQ(single->GetPosition().x, 75.0f);

    // A holder moved from one board to another takes its block along in both lists.
    auto holder = Make<CPanel>("Holder", first);
    // The block's parent is now a panel, so its board has to be found further up the hierarchy.
    // Moving the panel afterwards changes the block's board without changing its parent, and both
    // lists must still follow.
    ASSERT_TRUE(hierarchy->MoveObject(single, holder));
    EXPECT_EQ(first->GetBlockCount(), 1u);
    EXPECT_EQ(second->GetBlockCount(), 0u);
    ASSERT_TRUE(hierarchy->MoveObject(holder, second));
    EXPECT_EQ(first->GetBlockCount(), 0u);
    EXPECT_EQ(second->GetBlockCount(), 1u);
    EXPECT_EQ(Cover(*second), ".S");

    // Without a board above it a block's changes reach nobody.
    auto loose = Make<CSliderBlock>("Loose");
    Set(loose, "Initial grid position (X)", "1");
    EXPECT_EQ(loose->FindBoard(), nullptr);
}

TEST_F(SliderBoardTest, OpenDirectionsFollowCellMovesTypesAndNeighbours) {
    auto board = MakeBoard("XXXXXX\\nX  X X\\nX-|  X\\nXXXXXX", 4, 2);
    auto bar = MakeBlock(board, "Bar", "OX", 0, 0);
    // Against the wall on its left: the left is open through its own piece, its range 0; so
    // is the right, into the fixed cell, and down, where only the second piece may go.
    const CSliderBoard::SSlideRange range = board->ComputeSlideRange(*bar);
    EXPECT_EQ(range.open, CSliderBoard::kLeft | CSliderBoard::kRight | CSliderBoard::kDown);
    // The range is given as pivot positions, not as distances: 50 is the centre of column 0, and
    // an equal minimum and maximum mean that the bar cannot move along x.
    EXPECT_FLOAT_EQ(range.minimum.x, 50.0f);
    EXPECT_FLOAT_EQ(range.maximum.x, 50.0f);
    EXPECT_FLOAT_EQ(range.maximum.y, 50.0f) << "the pivot may go down, the second piece not: the range is 0";
    struct Case {
        int x, y, type, open;
    };
    auto single = MakeBlock(board, "Single", "O", 3, 1);
    // Type 1 moves along the row only, 2 along the column only, 3 both ways and 0 not at all. From
    // (3, 1) the cells to the left and above are free, so type 3 gets both directions and each
    // other type its share.
    for (const Case& c : {Case{3, 1, 3, CSliderBoard::kLeft | CSliderBoard::kUp}, Case{3, 1, 1, CSliderBoard::kLeft},
                          Case{3, 1, 2, CSliderBoard::kUp}, Case{3, 1, 0, 0},
                          // "-" next to "|": neither passes the other's axis; "|" below the bar.
                          Case{0, 1, 3, 0}, Case{1, 1, 3, 0},
                          // Right into the cell of the block itself; up is a fixed cell.
                          Case{2, 1, 3, CSliderBoard::kRight}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " type " + std::to_string(c.type));
        Set(single, "Block Type", std::to_string(c.type));
        // The cell asked about is separate from where the block stands. It stays on (3, 1) through
        // all the cases, which is why (2, 1) is open to the right: a block's own cell does not
        // stop it.
        EXPECT_EQ(board->GetOpenDirections(c.x, c.y, *single), c.open);
    }
}

TEST_F(SliderBoardTest, ACellSizeOfZeroOrAFarPointMapsToNoCell) {
    auto board = MakeBoard(kOpen3x3, 3, 3);
    EXPECT_TRUE(board->PointToGrid({150.0f, 150.0f}).valid);
    board->SetWidth(0.0f);
    EXPECT_FLOAT_EQ(board->GetCellSize().x, 0.0f);
    // A width of 0 gives cells of width 0, and a division by that yields no usable column, even
    // for the point 0.
    EXPECT_FALSE(board->PointToGrid({0.0f, 0.0f}).valid);
    EXPECT_EQ(board->GetCellAtPoint({0.0f, 0.0f}), nullptr);
    // The width is restored first, so that the refusals below come from the points alone. For
    // example 1e30 / 100 is far beyond an int, and converting such a float, an infinity or a NaN
    // to int is undefined in C++, so these have to be turned away before the conversion.
    board->SetWidth(300.0f);
    for (const vec2 far : {vec2{1e30f, 10.0f}, vec2{-1e30f, 10.0f}, vec2{std::numeric_limits<float>::quiet_NaN(), 10.0f},
                           vec2{10.0f, std::numeric_limits<float>::infinity()}})
        EXPECT_FALSE(board->PointToGrid(far).valid) << far.x << "," << far.y;
}

// Found by fuzzing the puzzle scenes: a stored row of 2147483647 overflowed with the tall
// block's second piece as the board placed it at load (the sanitized build stopped there). A
// block that does not fit is left off the board, and the warning names it; the others stay.
TEST_F(SliderBoardTest, ABlockStoredOffTheBoardIsRefusedWithAWarningAndTheOthersArePlaced) {
    std::vector<std::string> warnings;
    const LogSink previous = SetLogSink([&](int level, const char*, int, const char*, const std::string& message) {
        if (level == LogWarning)
            warnings.push_back(message);
    });
    const bool loaded = LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/slider_grid_position.kyvemap");
    // The sink refers to the local list of warnings, so the previous one is put back before any
    // ASSERT can leave the test. That is why the result of the load is kept and tested only
    // afterwards.
    SetLogSink(previous);
    ASSERT_TRUE(loaded);
    const auto board = FindFirstOf<CSliderBoard>(hierarchy->GetRoot());
    ASSERT_TRUE(board);
    // The refused block still counts as one of the board's blocks; it only covers no cells and
    // cannot be hit.
    ASSERT_EQ(board->GetBlockCount(), 2u);
    EXPECT_EQ(Cover(*board), "..../..../R...");
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("Tall"), std::string::npos) << warnings.back();
    EXPECT_NE(warnings.back().find("off the board"), std::string::npos) << warnings.back();
    EXPECT_EQ(board->GetBlockAtPoint(board->CentreOf(3, 1)), nullptr);

    // A piece hanging past any side is off the board as well; one that fits is placed again.
    auto tall = DynamicCast<CSliderBlock>(board->FindChild("Tall"));
    ASSERT_TRUE(tall);
    // The grid has 4 columns and 3 rows. At (3, 2) the pivot fits but the second piece would need
    // row 3; -1 and 4 are one step past either side, and the lowest int tries the end of the range
    // opposite to the stored row.
    for (const auto& [x, y] : {std::pair{3, 2}, std::pair{-1, 0}, std::pair{4, 0},
                               std::pair{std::numeric_limits<int>::min(), 0}}) {
        Set(tall, "Initial grid position (X)", std::to_string(x));
        Set(tall, "Initial grid position (Y)", std::to_string(y));
        EXPECT_EQ(Cover(*board), "..../..../R...") << x << "," << y;
    }
    Set(tall, "Initial grid position (X)", "3");
    Set(tall, "Initial grid position (Y)", "1");
    EXPECT_EQ(Cover(*board), "..../...T/R..T");
}

TEST_F(SliderBoardTest, AnEditorListenerGivesTheBoardADebugOutline) {
    auto plain = MakeBoard(kOpen3x3, 3, 3);
    EXPECT_EQ(plain->GetDebugOutline(), nullptr);
    // The first board was made and checked with the flag off; only the second is made with it on.
    core.editorModeListeners = true;
    auto watched = MakeBoard(kOpen3x3, 3, 3, 100.0f, nullptr, "Watched");
    const std::shared_ptr<CDebugShapes> outline = watched->GetDebugOutline();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->GetBoard(), watched);
    EXPECT_EQ(outline->GetSelf(), outline);
}

TEST_F(SliderBoardTest, TheClassesRegisterTheirPropertiesInOrderWithTheirDescriptions) {
    // Gives one line of name, bar and description per field of the class's own, in registration
    // order. The texts are compared letter by letter, so any change of wording, spelling or order
    // in the classes fails here.
    const auto fieldsOf = [](const std::shared_ptr<CClassTypeInfo>& info) {
        std::string names;
        // Inherited fields first, then the class's own.
        for (std::size_t k = info->GetFieldCount() - info->GetOwnFieldCount(); k < info->GetFieldCount(); ++k)
            names += info->GetField(k)->GetName() + "|" + info->GetField(k)->GetDescription() + "\n";
        return names;
    };
    EXPECT_EQ(fieldsOf(CSliderMinigame::StaticClassInfo()),
              "Create hidden|Set if game by default should be hidden.\n"
              "Show while starting|Set to show game while staring.\n"
              "Hide while finishing|Set to hide gama after finishing.\n"
              "Current Board Index|\n");
    const std::string block = fieldsOf(CSliderBlock::StaticClassInfo());
    // Only the part before the field "Left" is compared. A field added ahead of it shows up as a
    // difference, and if no such field exists the whole text is compared.
    EXPECT_EQ(block.substr(0, block.find("Left|")),
              "Block Layout|Layout of the block.\n"
              "Initial grid position (X)|Initial X position on the grid.\n"
              "Initial grid position (Y)|Initial Y position on the grid.\n"
              "Target grid position (X)|Target X position on the grid. Leave -1 if block does not have target position.\n"
              "Target grid position (Y)|Target Y position on the grid. Leave -1 if block does not have target position.\n"
              "Current grid position X|\n"
              "Current grid position Y|\n"
              "Block Type|Type of the block.\n");
    const std::string board = fieldsOf(CSliderBoard::StaticClassInfo());
    // Cut in the same way at the first "On", where the names of the triggers begin. These are
    // looked up one by one below, so their order is not tested.
    EXPECT_EQ(board.substr(0, board.find("On")),
              "Board Layout|Layout of the board.\nBlock speed|\nBlock Use Cursor|\n");
    for (const char* trigger : {"OnSlideBegin", "OnSlideEnd", "OnReset", "OnSolved"})
        EXPECT_NE(CSliderBoard::StaticClassInfo()->FindTrigger(trigger), nullptr) << trigger;
    for (const char* trigger : {"OnSlideBegin", "OnSlideEnd"})
        EXPECT_NE(CSliderBlock::StaticClassInfo()->FindTrigger(trigger), nullptr) << trigger;
}

} // namespace
} // namespace Velto::Test
