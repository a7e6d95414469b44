// The sokoban board in a headless hierarchy: the cells its text builds, reuses and deletes; the
// reset, the geometry, the solve test, "Skip" and "Reset" with "OnSolved" at most once, the
// push test, the pieces' activity with its events and fades, edits of a piece and of the
// speeds, pieces that move between boards, the look-up by coordinates against the list, the
// layout reports in the log, and what a save and load brings back.
#include "minigames/framework/minigame_fixture.h"

#include "core/log.h"
#include "minigames/sokoban/sokoban_board.h"
#include "minigames/sokoban/sokoban_cell.h"
#include "minigames/sokoban/sokoban_object.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "scene/group.h"
#include "support/object_round_trip.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

// Logs the board's two triggers, so bindings to its events are seen apart from its actions.
class CSokobanTriggerProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Each AddFunction call stands before "&& ok" or is joined to the result last, so a refused
    // name does not stop the others from being registered and still makes the whole call return
    // false. ConnectTrigger binds to these methods by the names given here.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        bool ok = classInfo->AddFunction(MakeFunctionDef("Solved", &CSokobanTriggerProbe::Solved)) != nullptr;
        ok = classInfo->AddFunction(MakeFunctionDef("WasReset", &CSokobanTriggerProbe::WasReset)) != nullptr && ok;
        return classInfo->AddFunction(MakeFunctionDef("Deactivated", &CSokobanTriggerProbe::Deactivated)) != nullptr &&
               ok;
    }
    // The "trigger " prefix sets a line written by the probe apart from the bare event name that
    // LogEvent writes, so one log shows both ways of listening and their order.
    void Solved() { KitLine("trigger OnSolved"); }
    void WasReset() { KitLine("trigger OnReset"); }
    void Deactivated() { KitLine("trigger OnDeactivate"); }
};

VELTO_RTTI_CLASS(CSokobanTriggerProbe, CHierarchyObject, "CSokobanTriggerProbe", 0);

namespace {

// Three squares in a row between walls: ".@@" and the like.
std::string Row(const std::string& squares) {
    // The wall is two characters longer than the squares, to cover the border on both sides. The
    // "\\n" below is a backslash and an n, the escaped line break of the property's text. Row(".@
    // ") gives the lines "#####", "#.@ #" and "#####", of which the board reads one row of three
    // columns.
    const std::string wall(squares.size() + 2, '#');
    return wall + "\\n#" + squares + "#\\n" + wall;
}

// The tests share one board in a headless hierarchy and lay it out by editing properties as text.
// The grid does not exist until the first update after the board is made, so a test runs a frame
// before it asks for cells; later edits of the layout take effect within Set itself.
class SokobanBoardTest : public MinigameKit {
protected:
    void SetUp() override {
        // These calls come before the kit's own SetUp and before an object is made, because the
        // tests reach properties and trigger functions by name through the class infos.
        CSokobanBoard::StaticClassInfo();
        CSokobanCell::StaticClassInfo();
        CSokobanPlayer::StaticClassInfo();
        CSokobanBlock::StaticClassInfo();
        CSokobanTriggerProbe::StaticClassInfo();
        CGroup::StaticClassInfo();
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        board = Make<CSokobanBoard>("Board");
        ASSERT_TRUE(board);
        // With the default layout of 7 columns and 8 rows this gives squares of 700 / 7 = 100 by
        // 800 / 8 = 100, the size the position checks work out to.
        board->SetWidth(700.0f);
        board->SetHeight(800.0f);
    }
    // Edits go through the property's text, so they take the same path as an edit from outside and
    // set off the object's reaction to the change. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    static void Set(const std::shared_ptr<CHierarchyObject>& object, const std::string& property,
                    const std::string& text) {
        const auto found = object->FindProperty(property, "");
        ASSERT_TRUE(found) << property;
        ASSERT_TRUE(found->SetText(text)) << property;
    }
    // An unknown property gives "missing" in place of a null access, so the comparison in the test
    // fails with a readable value.
    static std::string Get(const std::shared_ptr<CHierarchyObject>& object, const std::string& property) {
        const auto found = object->FindProperty(property, "");
        return found ? found->GetText() : "missing";
    }
    // Makes a piece of type T under the given parent, or under the board when there is none, and
    // then edits its starting square. Made before the first update, the piece is placed when the
    // grid is built; made later, each of the two edits moves it at once.
    template <class T>
    std::shared_ptr<T> Piece(const std::string& name, int column, int row,
                             const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto piece = Make<T>(name, parent ? parent : board);
        EXPECT_TRUE(piece);
        Set(piece, "Initial coordinate (X)", std::to_string(column));
        Set(piece, "Initial coordinate (Y)", std::to_string(row));
        return piece;
    }
    // The default board with the player on its goal and two blocks; built by one update.
    void DefaultScene() {
        player = Piece<CSokobanPlayer>("Player", 2, 3);
        block1 = Piece<CSokobanBlock>("Block 1", 1, 1);
        block2 = Piece<CSokobanBlock>("Block 2", 4, 4);
        RunFrames(1);
    }
    std::shared_ptr<CHierarchyObject> CellsGroup() const { return board->FindChild("Cells"); }
    // Returns the cells in child order as plain pointers, so two calls can be compared to see
    // whether the very same objects are still there. The list is empty while there is no "Cells"
    // group, and children of other classes are left out.
    std::vector<CSokobanCell*> CellChildren() const {
        std::vector<CSokobanCell*> cells;
        if (const auto group = CellsGroup())
            for (CHierarchyObject* child : group->GetChildren())
                if (auto* cell = dynamic_cast<CSokobanCell*>(child))
                    cells.push_back(cell);
        return cells;
    }
    // A piece's position is the middle of its square, measured from the board's corner in the
    // current cell size. For column 2 and row 3 with squares of 100 that is (2.5 * 100, 3.5 * 100)
    // = (250, 350).
    void ExpectAtCentre(const std::shared_ptr<CSokobanObject>& piece, int column, int row) {
        SCOPED_TRACE(piece->GetName());
        EXPECT_EQ(piece->GetColumn(), column);
        EXPECT_EQ(piece->GetRow(), row);
        const vec2 size = board->GetCellSize();
        EXPECT_FLOAT_EQ(piece->GetPosition().x, (static_cast<float>(column) + 0.5f) * size.x);
        EXPECT_FLOAT_EQ(piece->GetPosition().y, (static_cast<float>(row) + 0.5f) * size.y);
    }
    // Each of the two events is watched twice, by a trigger bound to the probe and by an action
    // that LogEvent adds. One firing therefore leaves two lines, such as "trigger OnReset" and
    // "OnReset"; a lone line would mean that one of the two ways was missed.
    std::shared_ptr<CSokobanTriggerProbe> WatchBoard() {
        auto probe = Make<CSokobanTriggerProbe>("Probe");
        EXPECT_TRUE(board->ConnectTrigger("OnSolved", probe, "Solved", false));
        EXPECT_TRUE(board->ConnectTrigger("OnReset", probe, "WasReset", false));
        LogEvent(board, "OnSolved");
        LogEvent(board, "OnReset");
        return probe;
    }

    // SetUp fills only the board. The other three stay null until DefaultScene or the test itself
    // makes the pieces it needs.
    std::shared_ptr<CSokobanBoard> board;
    std::shared_ptr<CSokobanPlayer> player;
    std::shared_ptr<CSokobanBlock> block1;
    std::shared_ptr<CSokobanBlock> block2;
};

TEST_F(SokobanBoardTest, TheFirstUpdateBuildsTheDefaultGridAndAReparseMakesNoCell) {
    DefaultScene();
    const auto group = CellsGroup();
    ASSERT_TRUE(group);
    EXPECT_TRUE(DynamicCast<CGroup>(group));
    const std::vector<CSokobanCell*> cells = CellChildren();
    // 7 columns by 8 rows make 56 squares, walls included, since a wall square has a cell too. The
    // group's own child count is the same, so nothing but cells lies in it.
    ASSERT_EQ(cells.size(), 56u);
    EXPECT_EQ(group->GetChildren().size(), 56u);
    // Each made as "Cell", which the hierarchy makes unique in the order they are made.
    for (std::size_t index = 0; index < cells.size(); ++index)
        EXPECT_EQ(cells[index]->GetName(), index == 0 ? std::string("Cell") : "Cell_" + std::to_string(index));
    for (const CSokobanCell* cell : cells) {
        EXPECT_TRUE(cell->IsNoInput()) << "clicks reach the board behind";
        EXPECT_FALSE(cell->IsMovable());
    }
    EXPECT_EQ(board->GetRowCount(), 8);
    EXPECT_EQ(board->GetColumnCount(), 7);
    EXPECT_EQ(board->GetCells().size(), 56u);
    EXPECT_TRUE(board->GetCellAt(3, 0)->IsFinal());
    EXPECT_TRUE(board->GetCellAt(2, 3)->IsPlayerTarget());
    EXPECT_FALSE(board->GetCellAt(0, 0)->IsWalkable());
    EXPECT_TRUE(board->GetCellAt(4, 0)->IsWalkable());
    for (const auto& cell : board->GetCells())
        EXPECT_FALSE(cell->IsBlockTarget());

    // The text is unchanged here, so the second parse must find a cell for every square. Comparing
    // the pointers also catches a cell that was deleted and made again in the same place.
    board->RebuildBoard();
    EXPECT_EQ(CellChildren(), cells) << "the same cells, found again by their coordinates";
}

TEST_F(SokobanBoardTest, EditsOfTheTextKeepFlagsDeleteCellsAndKeepCellsOfACommentOnlyText) {
    // The text puts a block goal at column 0, a player goal at column 1 and plain floor at column
    // 2, all in row 0.
    Set(board, "Board Layout", Row(".@ "));
    RunFrames(1);
    const auto goal = board->GetCellAt(0, 0);
    ASSERT_TRUE(goal);
    EXPECT_TRUE(goal->IsBlockTarget());

    // No frame is run after this edit: once the grid is built, a new text is parsed within the
    // property's change. Only the goal flag outlives its character; whether a square can be walked
    // on is set from the text again.
    Set(board, "Board Layout", Row(" @ "));
    EXPECT_EQ(board->GetCellAt(0, 0), goal);
    EXPECT_TRUE(goal->IsBlockTarget()) << "a parse never clears a flag";
    EXPECT_TRUE(goal->IsWalkable());

    // The pointer is taken before the edit and keeps the cell object alive after its deletion, so
    // the test can still ask it for its hierarchy and find none.
    const auto third = board->GetCellAt(2, 0);
    Set(board, "Board Layout", Row(" @x"));
    EXPECT_EQ(board->GetCellAt(2, 0), nullptr) << "a character outside the table deletes the cell";
    EXPECT_EQ(third->GetHierarchy(), nullptr);
    EXPECT_EQ(board->GetCells().size(), 2u);
    // The same text has a different outcome the second time. The first parse met a cell under the
    // 'x' and deleted it; this one meets an empty square and makes a cell there that cannot be
    // walked on.
    board->RebuildBoard();
    const auto flagless = board->GetCellAt(2, 0);
    ASSERT_TRUE(flagless) << "where no cell was, one without flags is made";
    EXPECT_FALSE(flagless->IsWalkable());

    // With comments and blank lines gone no layout line is left, which gives zero rows and columns
    // but deletes nothing. The three cells remain children of the group, though a look-up no
    // longer reaches them.
    Set(board, "Board Layout", "; only a comment\\n\\n");
    EXPECT_EQ(board->GetRowCount(), 0);
    EXPECT_EQ(board->GetColumnCount(), 0);
    EXPECT_EQ(CellChildren().size(), 3u) << "the cells stay, out of reach";
    EXPECT_EQ(board->GetCellAt(0, 0), nullptr);

    // Here two layout lines remain and both are border, so the text does describe a grid, one of
    // no squares. That is what separates it from the comment above: every cell now lies outside
    // the grid and goes.
    Set(board, "Board Layout", "##\\n##");
    EXPECT_TRUE(CellChildren().empty()) << "an empty grid deletes every cell";
}

TEST_F(SokobanBoardTest, AResetPutsEveryPieceOnItsSquaresCentreAndFreesTheCellsOfInactivePieces) {
    DefaultScene();
    // This edit makes the block inactive at once but leaves it as its cell's occupant until a
    // reset. The loop over the occupants below would find it if Reset did not free the cell.
    Set(block2, "Is Initially Active", "0");
    board->MoveObjectToCoords(player, 4, 1);
    board->MoveObjectToCoords(block1, 3, 2);
    board->Reset();
    ExpectAtCentre(player, 2, 3);
    ExpectAtCentre(block1, 1, 1);
    // The inactive block is put back on its square's centre too, although it no longer occupies
    // the cell there.
    ExpectAtCentre(block2, 4, 4);
    EXPECT_EQ(board->GetPlayerAngle(), 0.0f);
    EXPECT_EQ(player->GetRotation(), 0.0f);
    EXPECT_EQ(player->GetWidth(), 100.0f);
    EXPECT_EQ(board->GetCellAt(2, 3)->GetOccupant(), player);
    EXPECT_EQ(board->GetCellAt(1, 1)->GetOccupant(), block1);
    EXPECT_FALSE(block2->IsActiveOnBoard());
    for (const auto& cell : board->GetCells())
        if (const auto& occupant = cell->GetOccupant())
            EXPECT_TRUE(occupant->IsActiveOnBoard()) << occupant->GetName();
    RunFrames(1);
    EXPECT_FALSE(block2->IsVisible()) << "faded out over no time";
}

TEST_F(SokobanBoardTest, TwiceTheWidthDoublesTheCellWidthAndRecentresThePieces) {
    // Lines of six characters less the two border columns leave 4 columns, and four lines less two
    // leave 2 rows. At 400 by 200 a square is again 100 by 100.
    Set(board, "Board Layout", "######\\n#    #\\n#    #\\n######");
    board->SetWidth(400.0f);
    board->SetHeight(200.0f);
    player = Piece<CSokobanPlayer>("Player", 3, 1);
    RunFrames(1);
    EXPECT_EQ(board->GetColumnCount(), 4);
    EXPECT_FLOAT_EQ(board->GetCellSize().x, 100.0f);
    ExpectAtCentre(player, 3, 1);
    // The edit recomputes the layout without a frame. Squares become 800 / 4 = 200 wide, so the
    // player in column 3 stands at 3.5 * 200 = 700, the cell in column 1 at 1.5 * 200 = 300, and
    // the player is drawn 200 wide.
    Set(board, "Width", "800");
    EXPECT_FLOAT_EQ(board->GetCellSize().x, 200.0f);
    EXPECT_FLOAT_EQ(player->GetPosition().x, 700.0f);
    EXPECT_FLOAT_EQ(board->GetCellAt(1, 0)->GetPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(player->GetWidth(), 200.0f);
}

TEST_F(SokobanBoardTest, TheSolveTestNeedsEveryBlockGoalFilledAndThePlayerOnAnyOfItsGoals) {
    struct Case {
        const char* name;
        std::string squares;
        int playerColumn;
        int blockColumn;
        bool solved;
    };
    // Cells are reused from one case to the next and a parse clears no goal flag, so goals gather
    // as the table is worked through. The case without targets has to come first, and a new case
    // must allow for the goals laid before it.
    const Case cases[] = {
        {"no targets", "   ", 0, 1, true},
        {"block goal filled, player goal not", ".@ ", 2, 0, false},
        {"player on one of two goals", ".@@", 2, 0, true},
        {"block goal empty", ".@ ", 1, 2, false},
        {"player goal only, player elsewhere", "@  ", 1, 2, false},
    };
    player = Piece<CSokobanPlayer>("Player", 0, 0);
    block1 = Piece<CSokobanBlock>("Block", 1, 0);
    RunFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(board, "Board Layout", Row(c.squares));
        // Both pieces are placed after the new text is parsed, since the solve test looks at where
        // they stand on the present cells.
        board->MoveObjectToCoords(player, c.playerColumn, 0);
        board->MoveObjectToCoords(block1, c.blockColumn, 0);
        EXPECT_EQ(board->IsBoardSolved(), c.solved);
    }
}

TEST_F(SokobanBoardTest, SkipLocksAnUnsolvedBoardSilentlyAndReportsASolvedOneOnce) {
    Set(board, "Board Layout", Row(".@ "));
    // The block already fills its goal in column 0 while the player stands in column 2, one square
    // from its goal in column 1. A single move of the player is thus all that separates unsolved
    // from solved.
    player = Piece<CSokobanPlayer>("Player", 2, 0);
    block1 = Piece<CSokobanBlock>("Block", 0, 0);
    RunFrames(1);
    WatchBoard();
    board->Skip();
    EXPECT_TRUE(board->IsSkipped());
    EXPECT_FALSE(board->IsSolved());
    // TakeLog also empties the log, so each later check sees only the lines written since the one
    // before it.
    EXPECT_TRUE(TakeLog().empty()) << "nothing fires and nothing moves";
    EXPECT_EQ(player->GetColumn(), 2);

    board->Reset();
    EXPECT_FALSE(board->IsSkipped());
    EXPECT_EQ(TakeLog(), (GameKitLog{"trigger OnReset", "OnReset"}));
    // With the player in column 1 both goals are met. Skip then runs the solve test itself, and
    // this time the board counts as solved and is reported.
    board->MoveObjectToCoords(player, 1, 0);
    board->Skip();
    EXPECT_TRUE(board->IsSolved());
    EXPECT_EQ(TakeLog(), (GameKitLog{"trigger OnSolved", "OnSolved"})) << "the trigger first, then the actions";
    board->Skip();
    // Reset lifts the lock and sends the player back to column 2, so it has to be moved onto its
    // goal again. The board is solved a second time, yet the log holds only the reset: the record
    // that "OnSolved" was fired outlives a Reset.
    board->Reset();
    board->MoveObjectToCoords(player, 1, 0);
    board->Skip();
    EXPECT_TRUE(board->IsSolved());
    EXPECT_EQ(TakeLog(), (GameKitLog{"trigger OnReset", "OnReset"})) << "no second \"OnSolved\"";
}

TEST_F(SokobanBoardTest, APushNeedsAFreeSquareOrThePlayerBeyondAndLeavesTheOccupantsAlone) {
    struct Case {
        const char* name;
        std::string squares;
        int blockColumn;
        int pusherColumn;
        bool pushes;
    };
    // The player stands at column 0 unless the case puts it beyond; the second block at 4.
    const Case cases[] = {
        {"wall beyond", "  # ", 1, 0, false},
        {"block beyond", "     ", 2, 1, false},
        {"off the grid", "  ", 1, 0, false},
        {"free beyond", "    ", 1, 0, true},
        {"the player beyond", "    ", 2, 1, true},
    };
    // The second block starts in column 4, which lies outside every grid of the table but the
    // five-square one, so it cannot get in the way of the other cases.
    player = Piece<CSokobanPlayer>("Player", 0, 0);
    block1 = Piece<CSokobanBlock>("Block 1", 1, 0);
    block2 = Piece<CSokobanBlock>("Block 2", 4, 0);
    RunFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(board, "Board Layout", Row(c.squares));
        board->MoveObjectToCoords(block1, c.blockColumn, 0);
        if (std::string(c.name) == "block beyond")
            board->MoveObjectToCoords(block2, 3, 0);
        if (std::string(c.name) == "the player beyond")
            board->MoveObjectToCoords(player, 3, 0);
        // CanPush is asked about two cells, the one pushed from and the one that holds the block;
        // the square beyond follows from their direction. For pusher 0 and block 1 it is column 2.
        // The player need not stand on the first cell, as the "block beyond" case shows.
        const auto pusher = board->GetCellAt(c.pusherColumn, 0);
        const auto target = board->GetCellAt(c.blockColumn, 0);
        ASSERT_TRUE(pusher && target);
        // The occupants are noted before the question and compared after it, because CanPush must
        // only answer and never carry out the push.
        std::vector<std::shared_ptr<CSokobanObject>> before;
        for (const auto& cell : board->GetCells())
            before.push_back(cell->GetOccupant());
        EXPECT_EQ(board->CanPush(pusher, target), c.pushes);
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(board->GetCells()[i]->GetOccupant(), before[i]) << "cell " << i;
        // Pieces go back to their starting squares, so a block or player moved for one case does
        // not stand in the next.
        board->ResetBoard();
    }
    // A missing cell on the pusher's side is answered with false.
    EXPECT_FALSE(board->CanPush(nullptr, board->GetCellAt(0, 0)));
}

TEST_F(SokobanBoardTest, ActivityChangesFireTheirEventOnceWithTheFadeTheFlagsAsk) {
    struct Case {
        const char* name;
        bool hide;
        const char* duration;
        bool visibleAfter;
        bool fading;
    };
    const Case cases[] = {
        {"flag clear: stays visible", false, "0", true, false},
        {"duration 0: hidden at once", true, "0", false, false},
        {"duration 0.5: fades out", true, "0.5", true, true},
    };
    DefaultScene();
    const auto probe = Make<CSokobanTriggerProbe>("Probe");
    // Only "OnDeactivate" gets a probe trigger as well as a logged action. A deactivation
    // therefore logs two lines, and an activation just the one.
    ASSERT_TRUE(block1->ConnectTrigger("OnDeactivate", probe, "Deactivated", false));
    LogEvent(block1, "OnDeactivate");
    LogEvent(block1, "OnActivate");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the block inactive and perhaps hidden. The reset makes it active on
        // its square, SetVisible shows it again, and TakeLog below throws away what that wrote.
        board->ResetBoard();
        block1->SetVisible(true);
        Set(block1, "Hide While Deactivating", c.hide ? "1" : "0");
        Set(block1, "Hide Duration", c.duration);
        TakeLog();
        block1->SetActive(true);
        EXPECT_TRUE(TakeLog().empty()) << "the same value fires nothing";
        block1->SetActive(false);
        EXPECT_EQ(TakeLog(), (GameKitLog{"trigger OnDeactivate", "OnDeactivate"}));
        EXPECT_FALSE(block1->IsActiveOnBoard());
        EXPECT_EQ(board->GetCellAt(1, 1)->GetOccupant(), nullptr) << "its cell is free";
        // A fading piece counts as visible until the fade ends, so the 0.5 case is still visible
        // here although it has already left its cell.
        EXPECT_EQ(block1->IsVisible(), c.visibleAfter);
        EXPECT_EQ(block1->IsFading(), c.fading);
        if (c.fading) {
            RunFrames(40);
            EXPECT_FALSE(block1->IsVisible()) << "gone after half a second";
        }
    }
    block1->StopFade();
    // DisableInput and EnableInput act as the piece's deactivate and activate. The block is
    // inactive from the last case, so the first does nothing, while the second fires its event and
    // takes the cell at (1, 1) again.
    block1->DisableInput();
    EXPECT_TRUE(TakeLog().empty()) << "\"Deactivate\" on an inactive piece";
    block1->EnableInput();
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnActivate"}));
    EXPECT_EQ(board->GetCellAt(1, 1)->GetOccupant(), block1);
}

TEST_F(SokobanBoardTest, EditsMoveThePieceNewBlocksAreNotMovableAndSpeedsStayPositive) {
    DefaultScene();
    // The edit changes the starting square and moves the piece there at once, freeing the old cell
    // and taking the new one. Only the column is edited, so the block goes from (1, 1) to (3, 1).
    Set(block1, "Initial coordinate (X)", "3");
    ExpectAtCentre(block1, 3, 1);
    EXPECT_EQ(board->GetCellAt(3, 1)->GetOccupant(), block1);
    EXPECT_EQ(board->GetCellAt(1, 1)->GetOccupant(), nullptr);
    EXPECT_FALSE(block1->IsMovable()) << "a block made outside a load";
    EXPECT_TRUE(player->IsMovable());

    // Unlike SetActive(false), which frees the cell immediately, this edit makes the piece
    // inactive but leaves it as the occupant.
    Set(block2, "Is Initially Active", "0");
    EXPECT_FALSE(block2->IsActiveOnBoard());
    EXPECT_EQ(board->GetCellAt(4, 4)->GetOccupant(), block2) << "the cell waits for the next reset";

    for (const char* speed : {"Walk Speed", "Rotation Speed"}) {
        // A value of zero or below is accepted as an edit and stored as 1, not refused; Set would
        // fail if SetText returned false. Fractions above zero are kept as typed.
        Set(board, speed, "-3");
        EXPECT_EQ(Get(board, speed), "1") << speed;
        Set(board, speed, "0");
        EXPECT_EQ(Get(board, speed), "1") << speed;
        Set(board, speed, "2.5");
        EXPECT_EQ(Get(board, speed), "2.5") << speed;
    }
}

TEST_F(SokobanBoardTest, SpeedsOfZeroOrBelowFromAFileBecomeOne) {
    const std::shared_ptr<CHierarchy> second = MakeSecondHierarchy();
    ASSERT_TRUE(LoadSceneFixture(*second, "sokoban/board_speeds.kyvemap"));
    const auto loaded = DynamicCast<CSokobanBoard>(second->FindObjectByPath("Board"));
    ASSERT_TRUE(loaded);
    // The speeds are read before the first update, so it is the load that corrects them. The
    // update below is needed for the grid, without which the block has no cell to occupy.
    EXPECT_EQ(loaded->GetWalkSpeed(), 1.0f);
    EXPECT_EQ(loaded->GetRotationSpeed(), 1.0f);
    second->Update(kFrameTime);
    const auto block = DynamicCast<CSokobanBlock>(second->FindObjectByPath("Board.Block"));
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->IsMovable()) << "a loaded block keeps its saved flag";
    EXPECT_EQ(loaded->GetCellAt(4, 4)->GetOccupant(), block);
    EXPECT_EQ(loaded->GetPieces().size(), 58u);
}

TEST_F(SokobanBoardTest, APieceWhoseAncestorMovesLeavesTheOldBoardAndJoinsTheNewOnce) {
    DefaultScene();
    const auto other = Make<CSokobanBoard>("Other");
    other->SetWidth(700.0f);
    other->SetHeight(800.0f);
    // The block hangs under a group and not directly under the board, so it has to find its board
    // through its ancestors. The other board has the same size and default layout, and a square
    // (5, 2) exists on both.
    const auto carrier = Make<CGroup>("Carrier", board);
    const auto guard = Piece<CSokobanBlock>("Guard", 5, 2, carrier);
    RunFrames(1);
    const auto listed = [](const CSokobanBoard& on, const std::shared_ptr<CSokobanObject>& piece) {
        return std::count(on.GetPieces().begin(), on.GetPieces().end(), piece);
    };
    EXPECT_EQ(listed(*board, guard), 1);
    EXPECT_EQ(board->GetCellAt(5, 2)->GetOccupant(), guard);

    // Only the group is moved; the block's own parent stays the same. It must still leave the
    // first board's list and cell and take its place on the second, with no frame in between.
    ASSERT_TRUE(hierarchy->ReparentObject(carrier, other, false));
    EXPECT_EQ(listed(*board, guard), 0) << "the old board lets it go";
    EXPECT_EQ(board->GetCellAt(5, 2)->GetOccupant(), nullptr);
    EXPECT_EQ(listed(*other, guard), 1);
    EXPECT_EQ(guard->GetJoinedBoard(), other);
    EXPECT_EQ(other->GetBlocks().size(), 1u);
    EXPECT_EQ(other->GetCellAt(5, 2)->GetOccupant(), guard);

    // Joining again by either way, from the piece or from the board, must change nothing for a
    // piece already listed.
    guard->AttachToBoard();
    other->RegisterObject(guard);
    EXPECT_EQ(listed(*other, guard), 1) << "never listed twice";
    EXPECT_EQ(other->GetBlocks().size(), 1u);

    // Under the root there is no board above the block, so it leaves the old one and joins none.
    ASSERT_TRUE(hierarchy->ReparentObject(guard, hierarchy->GetRoot(), false));
    EXPECT_EQ(listed(*other, guard), 0);
    EXPECT_EQ(guard->GetJoinedBoard(), nullptr);
}

TEST_F(SokobanBoardTest, TheLookUpByCoordinatesAnswersAsTheListDoes) {
    // The seed is fixed, so the generator gives the same numbers on each run and a failing round,
    // named by the trace, can be repeated.
    std::mt19937 random(246);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // The grids run from a single square up to 12 columns by 9 rows. The alphabet includes
        // 'x', which is not a board square, so some grids have gaps or cells without flags.
        const int columns = 1 + static_cast<int>(random() % 12);
        const int rows = 1 + static_cast<int>(random() % 9);
        const std::string alphabet = " #.@$x*";
        std::string text(static_cast<std::size_t>(columns) + 2, '#');
        for (int row = 0; row < rows; ++row) {
            text += "\\n#";
            for (int column = 0; column < columns; ++column)
                text += alphabet[random() % alphabet.size()];
            text += "#";
        }
        text += "\\n" + std::string(static_cast<std::size_t>(columns) + 2, '#');
        Set(board, "Board Layout", text);
        RunFrames(1);
        // Cells moved by hand and deleted by hand, so several stand on one square.
        const auto cells = board->GetCells();
        // The loop goes over a copy of the board's list, since deleting a cell can change the list
        // itself. Moves reach columns -1 to 12 and rows -1 to 9, so some cells end up off the grid
        // and others share a square, and SetCoordinates changes them by a second route.
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (random() % 5 == 0)
                board->MoveObjectToCoords(cells[i], static_cast<int>(random() % 14) - 1,
                                          static_cast<int>(random() % 11) - 1);
            if (random() % 7 == 0)
                cells[i]->SetCoordinates(static_cast<int>(random() % 13), static_cast<int>(random() % 10));
            if (random() % 9 == 0)
                hierarchy->DeleteObject(cells[i]);
        }
        // Both loops go one step past each edge, so squares just outside the grid are compared as
        // well. The plain scan of the list is the reference: where several cells share a square,
        // the look-up must choose the same one.
        for (int row = -1; row <= rows; ++row)
            for (int column = -1; column <= columns; ++column)
                ASSERT_EQ(board->GetCellAt(column, row), board->FindCellByScan(column, row))
                    << column << ", " << row;
    }
}

TEST_F(SokobanBoardTest, RefusedSquaresAndLayoutsAreReportedThroughTheLogWithThePath) {
    std::vector<std::string> lines;
    const LogSink previous = SetLogSink([&](int level, const char*, int, const char*, const std::string& message) {
        lines.push_back(std::to_string(level) + " " + message);
    });
    Set(board, "Board Layout", "; board\\n#####\\n# x #\\n#####");
    RunFrames(1);
    const auto piece = Piece<CSokobanBlock>("Odd", 0, 0);
    // The second line has a space before its ';', which makes it neither a comment nor a valid
    // row. The whole text is then dropped, including the good 'O' on the first line.
    Set(piece, "Object Layout", "O\\n ;");
    // The sink writes to a local list by reference, so the former one is put back before the test
    // goes on and well before that list is gone.
    SetLogSink(previous);
    const std::string path = board->GetFullPath();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "2 " + path + ": \"Board Layout\" line 3, column 3: 'x' is not a board square, the square "
                                       "gets no cell",
                         "2 " + piece->GetFullPath() + ": \"Object Layout\" line 2: ';' must start the line"}));
    EXPECT_TRUE(piece->GetLayoutCells().empty()) << "a failed edit takes up no cell";
}

TEST_F(SokobanBoardTest, ASaveAndLoadBringsBackTheRegisteredPropertiesInTheInitialPosition) {
    DefaultScene();
    Set(board, "Walk Speed", "4");
    // Each value is moved away from what a fresh object would have, so that finding it after the
    // load proves it was saved. A block made here starts as not movable, and the default layout
    // has no block goal, which leaves the file as the only source of either.
    Set(block1, "Is Movable", "1");
    board->GetCellAt(0, 1)->SetBlockTarget(true);
    // The player is saved away from its start to show that the current square is not brought back,
    // only the starting one.
    board->MoveObjectToCoords(player, 4, 1);
    ExpectObjectFormsRoundTrip(*hierarchy, "Board", {"Board Layout", "Walk Speed", "Rotation Speed"},
                               [&] { return MakeSecondHierarchy(); });
    ExpectObjectFormsRoundTrip(*hierarchy, "Board.Block 1",
                               {"Initial coordinate (X)", "Initial coordinate (Y)", "Object Layout", "Is Movable",
                                "Is Initially Active", "Is Immune", "Is Blocker", "Hide Duration"},
                               [&] { return MakeSecondHierarchy(); });

    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> second = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(second->LoadRaw(reader));
    // The update parses the text over the loaded cells. If they were not matched by their
    // coordinates a second set would be made, and the counts below would exceed 56.
    second->Update(kFrameTime);
    const auto loaded = DynamicCast<CSokobanBoard>(second->FindObjectByPath("Board"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetCells().size(), 56u) << "the saved cells are found again, none made";
    EXPECT_EQ(loaded->FindChild("Cells")->GetChildren().size(), 56u);
    const auto copy = DynamicCast<CSokobanPlayer>(second->FindObjectByPath("Board.Player"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetColumn(), 2) << "back on its initial square";
    EXPECT_EQ(copy->GetRow(), 3);
    EXPECT_EQ(loaded->GetCellAt(2, 3)->GetOccupant(), copy);
    EXPECT_TRUE(loaded->GetCellAt(0, 1)->IsBlockTarget()) << "a cell's flags are saved";
    EXPECT_TRUE(loaded->GetCellAt(0, 1)->IsWalkable()) << "walkable comes from the text again";
    EXPECT_EQ(loaded->GetWalkSpeed(), 4.0f);
    EXPECT_TRUE(DynamicCast<CSokobanBlock>(second->FindObjectByPath("Board.Block 1"))->IsMovable());
}

} // namespace
} // namespace Velto::Test
