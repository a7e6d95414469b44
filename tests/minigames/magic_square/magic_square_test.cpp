// The magic square without the demo: the layout reader and the line rule as pure functions,
// then a 3 x 3 board of 300 x 300 with the layout "x,7,x,x,5,x,x,3,x" and six pieces in
// solution order (2, 6, 9, 1, 4, 8: the Lo Shu square), driven by the pieces' gesture hooks.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/magic_square/magic_square_element.h"
#include "minigames/magic_square/magic_square_layout.h"
#include "minigames/magic_square/magic_square_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "scripting/custom_action.h"
#include "support/gfx_doubles.h"
#include "support/hierarchy_doubles.h"
#include "support/object_round_trip.h"
#include "io/xml_node_ex.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

// Stands in the expected vectors for a cell without a number, which the reader yields both for an
// "x" field and for a cell the text has no field for.
constexpr std::int32_t E = kMagicSquareEmptyCell;

// Validity depends on the number of fields alone, not on what they hold: 10 lies outside 1..9 and
// is still accepted on a 3 x 3 board.
TEST(MagicSquareLayoutTest, FieldsReadAsFreeCellsOrNumbersAndOnlyNSquaredFieldsAreValid) {
    const SMagicSquareLayout sample = ParseMagicSquareLayout("x,5,x,10,x,x,2,x,8", 3);
    EXPECT_TRUE(sample.valid);
    EXPECT_EQ(sample.freeCount, 5);
    EXPECT_EQ(sample.cells, (std::vector<std::int32_t>{E, 5, E, 10, E, E, 2, E, 8}));
    EXPECT_EQ(sample.freeCells, (std::vector<bool>{true, false, true, false, true, true, false, true, false}));
    // One field short of nine: the eight numbers keep their cells and the ninth reads empty, so an
    // invalid layout still yields a full-sized vector.
    const SMagicSquareLayout eight = ParseMagicSquareLayout("1,2,3,4,5,6,7,8", 3);
    EXPECT_FALSE(eight.valid);
    EXPECT_EQ(eight.cells, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, E}));

    struct Case {
        const char* text;
        bool valid;
        std::vector<std::int32_t> cells;
        std::int32_t freeCount;
    };
    // All cases are for size 2, so four fields are valid. Blanks and line breaks around a field
    // are dropped, only a lower-case "x" frees a cell, and "X", "abc" or an empty field read as 0.
    // A trailing comma opens one more empty field, so "1,2,3," has four. "9x" stops at the 9, a
    // number too large is held at 2147483647, and a fifth field makes the layout invalid without
    // being stored. Cells that merely lack a field are not counted as free.
    const Case cases[] = {
        {" 7 ,X,,x", true, {7, 0, 0, E}, 1},
        {"\t1,-2\r\n, +3 ,x\n", true, {1, -2, 3, E}, 1},
        {"1,2,3,", true, {1, 2, 3, 0}, 0},
        {"", false, {E, E, E, E}, 0},
        {"1,2,3,4,5", false, {1, 2, 3, 4}, 0},
        {"9x,abc,99999999999,x", true, {9, 0, 2147483647, E}, 1},
    };
    for (const Case& c : cases) {
        const SMagicSquareLayout layout = ParseMagicSquareLayout(c.text, 2);
        EXPECT_EQ(layout.valid, c.valid) << c.text;
        EXPECT_EQ(layout.cells, c.cells) << c.text;
        EXPECT_EQ(layout.freeCount, c.freeCount) << c.text;
    }
    EXPECT_TRUE(ParseMagicSquareLayout("", 0).valid) << "no cells, no fields";
}

TEST(MagicSquareLayoutTest, OnlyTheEightLoShuSquaresSetEveryLineAndUncheckedKindsCountAsCorrect) {
    std::array<std::int32_t, 9> cells{};
    // The ascending start matters: next_permutation only visits all 362880 orders when it begins
    // with the smallest one.
    std::iota(cells.begin(), cells.end(), 1);
    // The numbers 1 to 9 sum to 45, which over three rows leaves 15 for each line.
    const SMagicSquareChecks checks{15, true, true, true};
    int solved = 0;
    std::vector<std::vector<std::int32_t>> found;
    do {
        const std::vector<std::int32_t> board(cells.begin(), cells.end());
        const std::vector<bool> states = MagicSquareLineStates(board, 3, checks);
        // A board of size n has n rows, n columns and two diagonals, 2n + 2 lines: 8 for size 3,
        // 10 for size 4 and 4 for size 1.
        ASSERT_EQ(states.size(), 8u);
        if (std::all_of(states.begin(), states.end(), [](bool on) { return on; })) {
            ++solved;
            found.push_back(board);
        }
    } while (std::next_permutation(cells.begin(), cells.end()));
    // These are one square in its four rotations, each with its mirror image.
    EXPECT_EQ(solved, 8);
    // Every one has 5 in the middle and the even numbers in the corners.
    for (const auto& board : found) {
        EXPECT_EQ(board[4], 5);
        for (int corner : {0, 2, 6, 8})
            EXPECT_EQ(board[corner] % 2, 0);
    }

    // For size 4 the numbers 1 to 16 sum to 136, so each of the four rows must reach 34.
    const std::vector<std::int32_t> published{16, 3, 2, 13, 5, 10, 11, 8, 9, 6, 7, 12, 4, 15, 14, 1};
    const std::vector<bool> four = MagicSquareLineStates(published, 4, {34, true, true, true});
    EXPECT_EQ(four.size(), 10u);
    EXPECT_TRUE(std::all_of(four.begin(), four.end(), [](bool on) { return on; }));

    // 1..9 in order: the rows sum 6, 15, 24; the columns 12, 15, 18; both diagonals 15.
    const std::vector<std::int32_t> ordered{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The states come as rows 0 to 2, then columns as 3 to 5, then the two diagonals as 6 and 7.
    // The event lists of the board use the same numbering.
    EXPECT_EQ(MagicSquareLineStates(ordered, 3, {15, true, true, true}),
              (std::vector<bool>{false, true, false, false, true, false, true, true}));
    // With rows and diagonals unchecked their five states are true whatever they sum to; only the
    // columns 12, 15, 18 are judged, which leaves states 3 and 5 false.
    EXPECT_EQ(MagicSquareLineStates(ordered, 3, {15, false, true, false}),
              (std::vector<bool>{true, true, true, false, true, false, true, true}));
    // A short vector counts its missing cells as empty.
    EXPECT_EQ(MagicSquareLineStates({15}, 1, {15, true, true, true}), (std::vector<bool>(4, true)));
    // The single cell is row, column and both diagonals at once, so leaving it empty makes all
    // four lines wrong.
    EXPECT_EQ(MagicSquareLineStates({}, 1, {15, true, true, true}), (std::vector<bool>(4, false)));
}

// The Lo Shu square 2 7 6 / 9 5 1 / 4 3 8; the layout fixes 7, 5 and 3.
constexpr const char* kLayout = "x,7,x,x,5,x,x,3,x";
// Entry i belongs in cell kFreeCells[i], so both arrays must keep the same order: the value 9 at
// index 2 goes to cell 3.
const std::int32_t kPieceValues[] = {2, 6, 9, 1, 4, 8};
const std::int32_t kFreeCells[] = {0, 2, 3, 5, 6, 8};

// Each cell is 100 x 100 and each piece 80 x 80. The tests call the board's and the pieces' own
// methods directly, then read the result from the board state, the event log and the recorded
// sounds.
class MagicSquareTest : public MinigameKit {
protected:
    void SetUp() override {
        CMagicSquareMinigame::StaticClassInfo();
        CMagicSquareMGElement::StaticClassInfo();
        CCustomAction::StaticClassInfo();
        MinigameKit::SetUp();
        square = Make<CMagicSquareMinigame>("Square");
        square->SetWidth(300.0f);
        square->SetHeight(300.0f);
        Text(square, "Magic Number", "15");
        Text(square, "Board Layout", kLayout);
        Text(square, "Insert Sound", "insert.wav");
        Text(square, "Remove Sound", "remove.wav");
        // Must stay short enough for a flight to end within the twenty frames that the tests run
        // after a drop.
        Text(square, "Flight Time", "0.25");
        // Creation order is child order, and the rebuild fills the free cells in that order, so
        // creating the pieces differently would change the starting board.
        for (int i = 0; i < 6; ++i) {
            pieces[i] = Make<CMagicSquareMGElement>("N" + std::to_string(kPieceValues[i]), square);
            pieces[i]->SetWidth(80.0f);
            pieces[i]->SetHeight(80.0f);
            pieces[i]->SetValue(kPieceValues[i]);
        }
        for (const char* event : {"Element Inserted", "Element Removed", "OnFinished"})
            LogEvent(square, event);
        // Both event lists are filled in line order, one action per line, so the number in a label
        // is the line's index in the states: "broken 3" is the first column.
        for (int line = 0; line < 8; ++line) {
            const auto created = Make<CCustomAction>("Created " + std::to_string(line));
            LogEvent(created, "OnTrigger")->label = "created " + std::to_string(line);
            const auto broken = Make<CCustomAction>("Broken " + std::to_string(line));
            LogEvent(broken, "OnTrigger")->label = "broken " + std::to_string(line);
            AddGuid(square, "Correct Line Created", created);
            AddGuid(square, "Correct Line Broken", broken);
        }
        // Comes last because it builds the board from the fields and children set above. Its
        // forced line check also writes to the log, so tests that count events first empty the log
        // with TakeLog.
        square->OnLoaded();
    }
    // Returns void because gtest's ASSERT macros need it. A failed ASSERT leaves only this helper,
    // and the calling test runs on with the failure recorded.
    static void Text(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& value) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        property->SetText(value);
    }
    // Appends to a list that is stored as text, with "|" between the GUIDs. The first entry gets
    // no separator, so two calls give "first|second".
    static void AddGuid(const std::shared_ptr<CHierarchyObject>& object, const char* field,
                        const std::shared_ptr<CHierarchyObject>& target) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        std::string text = property->GetText();
        property->SetText(text.empty() ? FormatGuid(target->GetGuid()) : text + "|" + FormatGuid(target->GetGuid()));
    }
    // The value in each cell, "." for an empty one.
    std::string Values() const {
        // Every cell adds a trailing blank, so expected strings end in one too: with cell 0 empty
        // the text is ". 7 2 9 5 1 4 3 8 ".
        std::string text;
        for (std::int32_t value : square->GetCurrentState())
            text += (value == E ? std::string(".") : std::to_string(value)) + " ";
        return text;
    }
    std::int32_t CellOf(const std::shared_ptr<CMagicSquareMGElement>& piece) const { return square->IndexOfElement(piece); }
    static SDragGestureEventInfo DragAt(const vec2& at) {
        SDragGestureEventInfo info;
        info.source = 1;
        info.position = at;
        return info;
    }
    // A drag from the piece's place to the centre of the cell, in absolute coordinates.
    void DragTo(const std::shared_ptr<CMagicSquareMGElement>& piece, const vec2& local) {
        // One info object passes through all three hooks, so the release happens at the position
        // the update set. The target is given in board coordinates and must be turned into
        // absolute ones first.
        SDragGestureEventInfo info = DragAt(piece->GetPositionAbsolute());
        piece->DragStart(info);
        info.position = square->LocalToWorld(local, true);
        piece->DragUpdate(info);
        piece->DragEnd(info);
    }
    std::size_t Count(const GameKitLog& lines, const std::string& line) const {
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }

    std::shared_ptr<CMagicSquareMinigame> square;
    std::array<std::shared_ptr<CMagicSquareMGElement>, 6> pieces;
    // Names are kept in the order played and add up over a whole test, so a test that wants only
    // its latest sounds must clear the list itself.
    RecordingSoundHook sounds;
};

TEST_F(MagicSquareTest, TheRebuildPlacesThePiecesInChildOrderAndForceFiresEveryLineOfItsState) {
    EXPECT_TRUE(square->IsLayoutValid());
    EXPECT_EQ(square->GetFreeCellCount(), 6);
    EXPECT_EQ(Values(), "2 7 6 9 5 1 4 3 8 ");
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(CellOf(pieces[i]), kFreeCells[i]);
        const vec2 centre = square->GetCellCenter(kFreeCells[i]);
        EXPECT_EQ(pieces[i]->GetPosition().x, centre.x);
        EXPECT_EQ(pieces[i]->GetPosition().y, centre.y);
        EXPECT_TRUE(pieces[i]->IsPivotInCenter());
    }
    // Cell 5 is row 1, column 2 (5 = 1 * 3 + 2), so its centre is at 2.5 * 100 and 1.5 * 100.
    EXPECT_EQ(square->GetCellCenter(5).x, 250.0f);
    EXPECT_EQ(square->GetCellCenter(5).y, 150.0f);
    // The load's forced check: every line is correct, each created action fires once.
    const GameKitLog lines = TakeLog();
    for (int line = 0; line < 8; ++line) {
        EXPECT_EQ(Count(lines, "created " + std::to_string(line)), 1u) << line;
        EXPECT_EQ(Count(lines, "broken " + std::to_string(line)), 0u) << line;
    }
    // No force: nothing changed, nothing fires.
    square->CheckLines(false);
    EXPECT_TRUE(TakeLog().empty());
    // With "Check Rows" off the rows count as correct on every check.
    Text(square, "Check Rows", "0");
    // All lines still sum to 15, so a target of 14 makes every checked line wrong; only the
    // unchecked rows stay correct.
    Text(square, "Magic Number", "14");
    // Forcing fires one action per line even where the state stays the same: the rows were correct
    // before and still report "created" again.
    square->CheckLines(true);
    const GameKitLog forced = TakeLog();
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(Count(forced, "created " + std::to_string(line)), 1u) << line;
    for (int line = 3; line < 8; ++line)
        EXPECT_EQ(Count(forced, "broken " + std::to_string(line)), 1u) << line;
    EXPECT_EQ(square->GetLineStates(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
}

TEST_F(MagicSquareTest, TheSeededShuffleKeepsTheSolutionSwapsOnlyFreeCellsAndIsNotRepeatedOnTheNextEntry) {
    EngineSeedRand(5);
    TakeLog();
    square->OnEnter();
    EXPECT_TRUE(square->IsRandomized());
    const auto& solution = square->GetSolutionVector();
    ASSERT_EQ(solution.size(), 9u);
    // The pieces were in solution order when the board was entered, so the stored solution must
    // match kFreeCells even though the pieces have moved since.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(solution[kFreeCells[i]].Lock(), pieces[i]) << "the arrangement before the shuffle";
    for (int fixed : {1, 4, 7}) {
        // A fixed cell has a number but no piece: its entry is null while the state holds its
        // value.
        EXPECT_TRUE(square->GetElementsPositions()[fixed].IsNull());
        // The formula gives the layout's fixed numbers: cell 1 gives 7 - 0 = 7, cell 4 gives 7 - 2
        // = 5, and cell 7 gives 7 - 4 = 3.
        EXPECT_EQ(square->GetCurrentState()[fixed], 7 - (fixed - 1) / 3 * 2);
    }
    const auto& states = square->GetLineStates();
    EXPECT_TRUE(std::find(states.begin(), states.end(), false) != states.end()) << "shuffled until not solved";
    for (int i = 0; i < 6; ++i) {
        const std::int32_t cell = CellOf(pieces[i]);
        // Stops here if a piece has no cell, because -1 would index outside the state vector on
        // the next line.
        ASSERT_NE(cell, -1);
        EXPECT_EQ(square->GetCurrentState()[cell], kPieceValues[i]);
        EXPECT_EQ(pieces[i]->GetPosition().x, square->GetCellCenter(cell).x);
    }
    const std::string shuffled = Values();
    square->OnEnter();
    EXPECT_EQ(Values(), shuffled) << "a randomized board is not shuffled again";
    EXPECT_TRUE(sounds.played.empty()) << "pieces put in place at once play nothing";
}

TEST_F(MagicSquareTest, ABoardNoSwapCanBreakStopsAfterAHundredShuffles) {
    // Unchecked lines count as correct, so every arrangement looks solved and the search for an
    // unsolved one can only end at its limit.
    for (const char* check : {"Check Rows", "Check Columns", "Check Diagonals"})
        Text(square, check, "0");
    Text(square, "Randomized", "0");
    Text(square, "Shuffle Steps", "1");
    // Drops the events of the load's own forced check, which would otherwise raise the count below
    // by one.
    TakeLog();
    square->OnEnter();
    // The board is marked as randomized even when the limit ends the search, so the next entry
    // does not start it again.
    EXPECT_TRUE(square->IsRandomized());
    // Each shuffle ends in a forced check: line 0's created action once per shuffle.
    EXPECT_EQ(Count(TakeLog(), "created 0"), static_cast<std::size_t>(CMagicSquareMinigame::kMaxShuffles));
}

TEST_F(MagicSquareTest, ADropOnAPieceSwapsBothByFlightAndTheSolvedBoardFinishes) {
    square->Activate();
    // Swap 2 (cell 0) and 6 (cell 2): rows and diagonals break.
    TakeLog();
    DragTo(pieces[0], square->GetCellCenter(2));
    // The swapped row still sums to 6 + 7 + 2 = 15, so "broken 0" can only come from the moment
    // its first cell was empty. Columns 0 and 2 end at 19 and 11, and so do the diagonals.
    GameKitLog lines = TakeLog();
    EXPECT_EQ(Count(lines, "broken 0"), 1u) << "lifting the piece broke its row at once";
    // Only the dragged piece counts as removed; the one it lands on changes cells without an event
    // or a remove sound of its own.
    EXPECT_EQ(Count(lines, "Element Removed"), 1u);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"remove.wav"}));
    EXPECT_EQ(CellOf(pieces[0]), 2);
    EXPECT_EQ(CellOf(pieces[1]), 0);
    // The state already holds the swap while both pieces are still in the air; the flight only
    // moves the pictures.
    EXPECT_EQ(Values(), "6 7 2 9 5 1 4 3 8 ");
    EXPECT_TRUE(pieces[0]->IsFlightActive());
    EXPECT_TRUE(pieces[1]->IsFlightActive());
    // A piece is drawn in its own group while it flies and goes back to the rest group on landing.
    EXPECT_EQ(pieces[0]->GetGfxParam(), CMagicSquareMGElement::kFlyingGroup);
    RunFrames(20);
    EXPECT_EQ(pieces[0]->GetGfxParam(), CMagicSquareMGElement::kRestGroup);
    EXPECT_EQ(pieces[0]->GetPosition().x, square->GetCellCenter(2).x);
    EXPECT_EQ(pieces[1]->GetPosition().x, square->GetCellCenter(0).x);
    lines = TakeLog();
    EXPECT_EQ(Count(lines, "Element Inserted"), 2u) << "each flight's end";
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), "insert.wav"), 2);
    EXPECT_FALSE(square->IsFinished());
    // Swap back by a drag of 6 onto 2.
    DragTo(pieces[1], square->GetCellCenter(2));
    RunFrames(20);
    EXPECT_EQ(Values(), "2 7 6 9 5 1 4 3 8 ");
    RunFrames(1);
    EXPECT_TRUE(square->IsFinished());
    // Finishing shuts the pieces off in two ways: they take no input, and they no longer ask for
    // any gesture.
    for (const auto& piece : pieces) {
        EXPECT_TRUE(piece->IsNoInput());
        std::set<std::int32_t> kinds;
        piece->GetExpectedGestures(kinds);
        EXPECT_TRUE(kinds.empty()) << "a finished board";
    }
    EXPECT_EQ(Count(TakeLog(), "OnFinished"), 1u);
}

TEST_F(MagicSquareTest, DropsOnAFixedCellOffTheBoardOrTheirOwnCellFlyBackAndACancelJumpsBackSilently) {
    square->Activate();
    const vec2 home = square->GetCellCenter(0);
    // Piece 2 starts in cell 0, centred at (50, 50). Cell 1 is fixed, and (50, 0) is on the top
    // edge of its own column. The others lie outside the board and must not be wrapped into a
    // cell: (400, 50) is column 4 of row 0, which row * 3 + column would turn into cell 4, and
    // (50, 500) is row 5, giving index 15 of nine.
    const vec2 drops[] = {square->GetCellCenter(1), {-20.0f, 50.0f}, {50.0f, 0.0f}, {400.0f, 50.0f}, {50.0f, 500.0f},
                          home};
    for (const vec2& drop : drops) {
        DragTo(pieces[0], drop);
        EXPECT_EQ(CellOf(pieces[0]), 0) << drop.x << "," << drop.y;
        EXPECT_TRUE(pieces[0]->IsFlightActive()) << drop.x << "," << drop.y;
        RunFrames(20);
        EXPECT_EQ(pieces[0]->GetPosition().x, home.x);
        EXPECT_EQ(pieces[0]->GetPosition().y, home.y);
        EXPECT_EQ(Values(), "2 7 6 9 5 1 4 3 8 ");
    }
    // The drops above left their own sounds, and the check below expects exactly one.
    sounds.played.clear();
    SDragGestureEventInfo info = DragAt(pieces[0]->GetPositionAbsolute());
    pieces[0]->DragStart(info);
    // This spot lies over cell 7, a fixed one. The cancel pays no heed to where the piece is and
    // puts it back at the centre of cell 0.
    pieces[0]->SetPosition({120.0f, 260.0f});
    pieces[0]->DragCancel(info);
    EXPECT_FALSE(pieces[0]->IsFlightActive());
    EXPECT_EQ(pieces[0]->GetPosition().x, home.x);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"remove.wav"})) << "no insert sound";
    EXPECT_EQ(Values(), "2 7 6 9 5 1 4 3 8 ");
}

TEST_F(MagicSquareTest, GrabsKeepOffCellGrabsCancelOnTheRightButtonAndHandTheOtherPieceOverOnALeftCarry) {
    square->Activate();
    SGrabGestureEventInfo grab;
    grab.source = 1;
    grab.button = 0;
    grab.position = pieces[0]->GetPositionAbsolute();
    // A non-zero offset, so that the zero checked below must have been written by GrabStart.
    grab.offset = {5.0f, 5.0f};
    pieces[0]->GrabStart(grab);
    EXPECT_EQ(grab.offset.x, 0.0f) << "centred on the pointer";
    EXPECT_EQ(grab.renderGroup, -1);
    EXPECT_EQ(pieces[0]->GetGfxParam(), CMagicSquareMGElement::kHeldGroup);
    // Over a fixed cell with the mouse: the grab goes on.
    pieces[0]->SetPosition(square->GetCellCenter(1));
    grab.position = square->LocalToWorld(square->GetCellCenter(1), true);
    pieces[0]->GrabEnd(grab);
    // The info is also the hook's answer: GrabEnd sets keepGrabbing to refuse the release, and the
    // piece stays on the pointer.
    EXPECT_TRUE(grab.keepGrabbing);
    // The right button cancels: the piece jumps home.
    grab = {};
    // The emptied info carries no keepGrabbing over from the drop before, so the check below sees
    // this call's own answer.
    grab.source = 1;
    grab.button = 1;
    pieces[0]->GrabEnd(grab);
    EXPECT_FALSE(grab.keepGrabbing);
    EXPECT_EQ(pieces[0]->GetPosition().x, square->GetCellCenter(0).x);
    EXPECT_FALSE(pieces[0]->IsFlightActive());
    EXPECT_EQ(Values(), "2 7 6 9 5 1 4 3 8 ");

    // A left-button carry onto 6: 2 takes cell 2, 6 is carried and its old cell... stays empty.
    grab = {};
    grab.source = 1;
    grab.button = 0;
    grab.position = pieces[0]->GetPositionAbsolute();
    pieces[0]->GrabStart(grab);
    pieces[0]->SetPosition(square->GetCellCenter(2));
    grab.position = square->LocalToWorld(square->GetCellCenter(2), true);
    pieces[0]->GrabEnd(grab);
    EXPECT_EQ(CellOf(pieces[0]), 2);
    // The cell lookup goes by the piece entries and Values() by the numbers. A carried piece keeps
    // its entry as the cell to return to, while its number is taken out, so cell 0 belongs to
    // piece 6 and yet reads ".".
    EXPECT_EQ(CellOf(pieces[1]), 0);
    EXPECT_EQ(Values(), ". 7 2 9 5 1 4 3 8 ");
    EXPECT_FALSE(pieces[1]->IsFlightActive()) << "carried, not flown";

    // Touch: the highlight starts; a touch off a piece cell returns the piece.
    SGrabGestureEventInfo touch;
    touch.source = 8;
    touch.button = 3;
    touch.position = pieces[2]->GetPositionAbsolute();
    pieces[2]->GrabStart(touch);
    // The centre of cell 4, which holds the fixed 5. With the mouse such a release keeps the grab
    // going; with touch it ends the grab and the piece flies home.
    touch.position = square->LocalToWorld({150.0f, 150.0f}, true);
    pieces[2]->GrabEnd(touch);
    EXPECT_FALSE(touch.keepGrabbing);
    EXPECT_EQ(CellOf(pieces[2]), 3);
    EXPECT_TRUE(pieces[2]->IsFlightActive());
}

TEST_F(MagicSquareTest, TheFastGrabFollowsItsSettingAndAPieceUnderAnotherParentExpectsNothing) {
    EXPECT_TRUE(pieces[0]->RefusesFastGrab());
    Text(square, "Allow Fast Grab", "1");
    EXPECT_FALSE(pieces[0]->RefusesFastGrab());
    std::set<std::int32_t> kinds;
    pieces[0]->GetExpectedGestures(kinds);
    EXPECT_TRUE(kinds.empty()) << "an inactive board";
    square->Activate();
    pieces[0]->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureDrag, kGestureGrab}));
    // Created without the board as parent, so it has no board to take settings or cells from.
    const auto stray = Make<CMagicSquareMGElement>("Stray");
    // GetExpectedGestures adds to the set it is given, so the kinds found for the piece before
    // would otherwise still be in it.
    kinds.clear();
    stray->GetExpectedGestures(kinds);
    EXPECT_TRUE(kinds.empty());
    EXPECT_FALSE(stray->RefusesFastGrab());
    SDragGestureEventInfo info = DragAt({10.0f, 10.0f});
    // The hooks must cope with having no board, and the real board must stay as it was.
    stray->DragStart(info);
    stray->DragEnd(info);
    EXPECT_EQ(Values(), "2 7 6 9 5 1 4 3 8 ");
}

TEST_F(MagicSquareTest, SolveRestoresTheSolutionAndFinishes) {
    EngineSeedRand(9);
    square->OnEnter();
    square->Activate();
    // Shows that the shuffle moved something, since otherwise the restored order below would prove
    // nothing.
    EXPECT_NE(Values(), "2 7 6 9 5 1 4 3 8 ");
    square->Solve();
    EXPECT_EQ(Values(), "2 7 6 9 5 1 4 3 8 ");
    EXPECT_TRUE(square->IsFinished());
    // No frames run after Solve, so the pieces must already be in place and not on their way
    // there.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pieces[i]->GetPosition().x, square->GetCellCenter(kFreeCells[i]).x);
}

TEST_F(MagicSquareTest, ASavedBoardOfTheWrongSizeIsRebuiltAndALiftedPieceIsTakenBackNotDuplicated) {
    // Vectors of 4 for a board of 9: rebuilt from the layout, "Randomized" cleared.
    Text(square, "Randomized", "1");
    // The field's name ends in a blank, and the lookup needs it.
    Text(square, "Current state ", "1|2|3|4");
    square->OnLoaded();
    // Clearing the flag lets the rebuilt board be shuffled on its next entry, which the second
    // half of this test relies on.
    EXPECT_FALSE(square->IsRandomized());
    EXPECT_EQ(square->GetCurrentState().size(), 9u);
    EXPECT_EQ(square->GetElementsPositions().size(), 9u);
    EXPECT_EQ(Values(), "2 7 6 9 5 1 4 3 8 ");

    // A kept board saved while 9 (cell 3) was lifted: the cell reads empty, its entry resolves.
    EngineSeedRand(3);
    square->OnEnter();
    const std::int32_t cell = CellOf(pieces[2]);
    const std::string before = Values();
    SDragGestureEventInfo info = DragAt(pieces[2]->GetPositionAbsolute());
    // Lifting takes the number out of the state but leaves the piece's entry, which is what a save
    // made during a drag would hold.
    pieces[2]->DragStart(info);
    EXPECT_EQ(square->GetCurrentState()[cell], E);
    TakeLog();
    // The sizes fit this time, so the load keeps the arrangement and fills the lifted piece's
    // number in again from its entry.
    square->OnLoaded();
    EXPECT_TRUE(square->IsRandomized());
    EXPECT_EQ(Values(), before);
    // Counts entries by piece name: a piece put into two cells would show a count of 2, and a lost
    // one would leave fewer than six names.
    std::map<std::string, int> named;
    for (const auto& entry : square->GetElementsPositions())
        if (const auto piece = entry.Lock())
            ++named[piece->GetName()];
    EXPECT_EQ(named.size(), 6u);
    for (const auto& [name, count] : named)
        EXPECT_EQ(count, 1) << name;
    // The forced check fires each line's action once.
    const GameKitLog lines = TakeLog();
    // Which of the two actions fires depends on the shuffle, so only their sum is fixed.
    for (int line = 0; line < 8; ++line)
        EXPECT_EQ(Count(lines, "created " + std::to_string(line)) + Count(lines, "broken " + std::to_string(line)), 1u);
}

TEST_F(MagicSquareTest, AnInvalidLayoutFillsWhatItCanAndIsNeverShuffled) {
    Text(square, "Board Layout", "x,7,x,x,5,x,x,3");
    Text(square, "Randomized", "0");
    square->OnLoaded();
    EXPECT_FALSE(square->IsLayoutValid());
    // Cell 8 has no field: it reads empty and takes the sixth piece.
    EXPECT_EQ(Values(), "2 7 6 9 5 1 4 3 8 ");
    // This would ask for 100000 * 100000, ten thousand million cells. A size beyond the bound
    // becomes 0, an empty board, and is not lowered to the largest allowed one.
    Text(square, "Size", "100000");
    square->OnLoaded();
    EXPECT_EQ(square->GetSize(), 0u) << "a size from a file is bounded";
    EXPECT_TRUE(square->GetCurrentState().empty());
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

// Uses the editor kind of hierarchy, where the board draws its layout as an overlay. The stub
// renderer records lines and texts, and the four pieces are one fewer than the five free cells of
// the layout, so the count error shows.
class MagicSquareEditorTest : public GameKit {
protected:
    MagicSquareEditorTest() : GameKit(HierarchyKind::Editor) {}
    void SetUp() override {
        CMagicSquareMinigame::StaticClassInfo();
        CMagicSquareMGElement::StaticClassInfo();
        GameKit::SetUp();
        core.renderer = renderer;
        square = Make<CMagicSquareMinigame>("Square");
        // The offset from the origin and the 100 x 50 cells make a mix-up of local and absolute
        // coordinates, or of width and height, visible in the numbers.
        square->SetPosition({100.0f, 50.0f});
        square->SetWidth(300.0f);
        square->SetHeight(150.0f);
        for (int i = 0; i < 4; ++i)
            Make<CMagicSquareMGElement>("N" + std::to_string(i), square);
        Layout("x,5,x,10,x,x,2,x,8");
    }
    // Empties the recorded lists before drawing, so the counts checked afterwards belong to a
    // single Render.
    void Layout(const std::string& text) {
        const auto property = square->FindProperty("Board Layout", "");
        ASSERT_TRUE(property);
        property->SetText(text);
        renderer->debugLines.clear();
        renderer->debugTexts.clear();
        renderer->centeredTexts.clear();
        square->Render();
    }

    std::shared_ptr<StubGfxRenderer> renderer = std::make_shared<StubGfxRenderer>();
    std::shared_ptr<CMagicSquareMinigame> square;
};

TEST_F(MagicSquareEditorTest, TheOverlayDrawsTheGridTheValuesAndTheLayoutErrors) {
    // Three cells a side need four lines each way. They are recorded in pairs, a vertical at index
    // 2k and a horizontal at 2k + 1.
    ASSERT_EQ(renderer->debugLines.size(), 8u);
    // Verticals at x = 100, 200, 300, 400 down the full height; horizontals every 50.
    for (int k = 0; k < 4; ++k) {
        const auto& vertical = renderer->debugLines[2 * k];
        const auto& horizontal = renderer->debugLines[2 * k + 1];
        EXPECT_EQ(vertical.from.x, 100.0f + 100.0f * k);
        EXPECT_EQ(vertical.from.y, 50.0f);
        EXPECT_EQ(vertical.to.y, 200.0f);
        EXPECT_EQ(horizontal.from.y, 50.0f + 50.0f * k);
        EXPECT_EQ(horizontal.to.x, 400.0f);
        EXPECT_EQ(vertical.colour.b, 1.0f);
        EXPECT_EQ(vertical.colour.r + vertical.colour.g, 0.0f);
    }
    ASSERT_EQ(renderer->centeredTexts.size(), 9u);
    const char* values[] = {"x", "5", "x", "10", "x", "x", "2", "x", "8"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(renderer->centeredTexts[i].text, values[i]);
        EXPECT_EQ(renderer->centeredTexts[i].colour.g, 1.0f);
    }
    // Cell 5 is column 2, row 1: its centre is at 2.5 * 100 and 1.5 * 50, added to the board's
    // position.
    EXPECT_EQ(renderer->centeredTexts[5].at.x, 100.0f + 250.0f);
    EXPECT_EQ(renderer->centeredTexts[5].at.y, 50.0f + 75.0f);
    ASSERT_EQ(renderer->debugTexts.size(), 1u);
    EXPECT_EQ(renderer->debugTexts[0].first, "Wrong number of elements connected. Need:5 Have:4");
    EXPECT_EQ(renderer->debugTexts[0].second.r, 1.0f);

    // Dropping the last field, the fixed 8, leaves all five "x" fields in place, so the count
    // message stays the same and the layout error is listed before it.
    Layout("x,5,x,10,x,x,2,x");
    // Eight fields: the layout is invalid and still short of a piece.
    ASSERT_EQ(renderer->debugTexts.size(), 2u);
    EXPECT_EQ(renderer->debugTexts[0].first, "Incorrect board layout");
    EXPECT_EQ(renderer->debugTexts[1].first, "Wrong number of elements connected. Need:5 Have:4");
    EXPECT_EQ(renderer->centeredTexts.back().text, "x") << "the ninth cell has no field";
    // In the editor the pieces are never placed.
    EXPECT_TRUE(square->GetElementsPositions()[0].IsNull());
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

TEST_F(MagicSquareTest, TheBoardAndItsPiecesSurviveBothObjectFormsWithTheirSavedFieldsMarked) {
    // Gives the engine core a way to make XML nodes, needed for the XML form of the object.
    core.createXml = [] { return std::shared_ptr<IXMLNode>(std::make_shared<CXMLNodeEx>()); };
    EngineSeedRand(4);
    // Shuffling and changing two settings moves the board away from its defaults; a field lost on
    // the way could otherwise go unnoticed because a new object holds the same value.
    square->OnEnter();
    Text(square, "Allow Fast Grab", "1");
    Text(square, "Shuffle Steps", "7");
    ExpectObjectFormsRoundTrip(*hierarchy, "Square",
                               {"Size", "Magic Number", "Check Rows", "Check Columns", "Check Diagonals", "Flight Time",
                                "Shuffle Steps", "Board Layout", "Insert Sound", "Remove Sound", "Allow Fast Grab",
                                "Current state ", "Randomized"},
                               [this] { return MakeSecondHierarchy(); });
    ExpectObjectFormsRoundTrip(*hierarchy, "Square.N9", {"Element Value"}, [this] { return MakeSecondHierarchy(); });
    const auto& info = CMagicSquareMinigame::StaticClassInfo();
    // These four change during play and carry the reported flag, while the settings checked after
    // them do not.
    for (const char* name : {"Solution Vector", "Current state ", "Elements positions", "Randomized"}) {
        const auto field = info->FindField(name);
        ASSERT_TRUE(field) << name;
        EXPECT_EQ(field->GetFlags() & kFieldFlagReported, kFieldFlagReported) << name;
    }
    for (const char* name : {"Size", "Board Layout", "Correct Line Created"}) {
        const auto field = info->FindField(name);
        ASSERT_TRUE(field) << name;
        EXPECT_EQ(field->GetFlags() & kFieldFlagReported, 0u) << name;
    }
    EXPECT_FALSE(info->FindField("Current state")) << "the name keeps its trailing blank";
    const auto fresh = Make<CMagicSquareMinigame>("Fresh");
    EXPECT_EQ(fresh->FindProperty("Size", "")->GetText(), "3");
    EXPECT_EQ(fresh->FindProperty("Shuffle Steps", "")->GetText(), "100");
    EXPECT_EQ(fresh->FindProperty("Flight Time", "")->GetFloatValue(), 0.3f);
    const std::string diagonals = fresh->FindProperty("Check Diagonals", "")->GetText();
    // Either way of writing a true boolean is accepted.
    EXPECT_TRUE(diagonals == "1" || diagonals == "true") << diagonals;
}

// Found by fuzzing the puzzle scenes: a stored count of 200000 held the board for seconds on
// entry. Nine cells use at most 900 steps a shuffle, each of two draws.
TEST_F(MagicSquareTest, AStoredShuffleCountIsCutToWhatTheBoardCanUse) {
    // The kit's own board goes first: the search then finds the fixture's.
    hierarchy->DeleteObject(square);
    // The fixture's own pointer would otherwise keep the deleted board alive.
    square.reset();
    ASSERT_TRUE(LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/magic_square_shuffle_steps.kyvemap"));
    const std::shared_ptr<CMagicSquareMinigame> loaded = FindFirstOf<CMagicSquareMinigame>(hierarchy->GetRoot());
    ASSERT_TRUE(loaded);
    // The stored text keeps its large number; the cut is made when the board shuffles, not when
    // the field is read.
    ASSERT_EQ(loaded->FindProperty("Shuffle Steps", "")->GetText(), "200000");
    EngineSeedRand(5);
    loaded->OnEnter();
    EXPECT_TRUE(loaded->IsRandomized());
    // The seed passed here must be the one set before OnEnter, as the draws are counted from it.
    const int draws = DrawsSinceSeed(5, 4000);
    // Exactly one shuffle of 900 steps, 1800 draws in all. The stored count would have taken
    // 400000, and a second shuffle would have brought the total to 3600.
    EXPECT_EQ(draws, 2 * 900);
}
} // namespace
} // namespace Velto::Test
