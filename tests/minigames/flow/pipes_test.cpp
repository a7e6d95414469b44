// The pipes without the demo: pieces under a pipes minigame at scene positions, loaded in the
// hierarchy's order (the minigame before its pieces) and played by calling the pieces' clicks
// and the hierarchy's frames. The grid and its filler lines, the cell look-up, the flood and
// its leaks, the tints, the finish delay, the turn across the full turn, the load, the seeded
// first draw, the skip and the reset during a turn.
#include "minigames/framework/minigame_fixture.h"
#include "minigames/flow/flow_kit.h"

#include "core/random.h"
#include "minigames/flow/pipes_element.h"
#include "minigames/flow/pipes_minigame.h"
#include "reflection/field_property.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace Velto::Test {

namespace {



// Compares exactly and includes alpha, so it suits tints that are assigned whole, such as the
// minigame's good and bad colours, rather than blended ones.
bool SameColour(const color& a, const color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class PipesTest : public MinigameKit {
protected:
    void SetUp() override {
        // A fatal failure here or below makes the test framework skip the test body, so the tests
        // can use the class infos and the pipes pointer without checking them again.
        ASSERT_TRUE(CPipesMinigame::StaticClassInfo() && CPipesElement::StaticClassInfo());
        MinigameKit::SetUp();
        pipes = Make<CPipesMinigame>("Pipes");
        ASSERT_TRUE(pipes);
        // These events land in the log as bare lines holding their own names, which is what Count
        // matches against.
        for (const char* event : {"OnSolved", "OnPipeChanged", "OnFinished"})
            LogEvent(pipes, event);
    }
    // A piece at the position; "O" and "X" in the roles make it the origin or the outflow,
    // "F" fixes it.
    std::shared_ptr<CPipesElement> Piece(const std::string& name, vec2 at, const std::string& openings = "",
                                         const std::string& roles = "") {
        // Making the piece a child of the minigame is what puts it within reach of both Load and
        // BuildElementGrid. A piece made without that parent, like "Stray" below, never gets a
        // cell.
        auto piece = Make<CPipesElement>(name, pipes);
        piece->SetPosition(at);
        piece->SetOpenings(Openings(openings));
        piece->SetRoles(roles.find('O') != std::string::npos, roles.find('X') != std::string::npos,
                        roles.find('F') != std::string::npos);
        return piece;
    }
    // A row of pieces 100 apart from the origin at x = 0 to the outflow at the end.
    std::vector<std::shared_ptr<CPipesElement>> Row(const std::vector<std::string>& openings) {
        std::vector<std::shared_ptr<CPipesElement>> row;
        // Three openings give P0 as the origin at x = 0, P1 without a role at 100 and P2 as the
        // outflow at 200. The first index is tested before the last, so a row of one piece would
        // have an origin and no outflow.
        for (std::size_t i = 0; i < openings.size(); ++i)
            row.push_back(Piece("P" + std::to_string(i), {100.0f * static_cast<float>(i), 0.0f}, openings[i],
                                i == 0 ? "O" : (i + 1 == openings.size() ? "X" : "")));
        return row;
    }
    // The scene's load: the minigame first, then its pieces, as a saved or authored map gives.
    void Load() {
        pipes->OnLoaded();
        for (CHierarchyObject* child : pipes->GetChildren())
            child->OnLoaded();
    }
    // Writes a reflected field through its text form, for fields the tests reach by property name.
    // A failed assertion returns from this helper alone, and the calling test carries on.
    void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& value) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(value)) << field << " = " << value;
    }
    // Counts whole lines since the log was last cleared, so a test interested in one action either
    // clears the log first or compares the count before and after it.
    std::ptrdiff_t Count(const std::string& line) const { return std::count(log.begin(), log.end(), line); }

    std::shared_ptr<CPipesMinigame> pipes;
};

TEST_F(PipesTest, PositionsWithinTheToleranceShareALineAndAGapOfTwiceTheSpacingGetsAFillerColumnButNoRow) {
    // Columns at 0, 100 and 300 (a gap of exactly twice the spacing), rows at 0, 100 and 300.
    const auto a = Piece("A", {0.0f, 0.0f});
    const auto b = Piece("B", {100.0f, 0.0f});
    const auto c = Piece("C", {300.0f, 0.0f});
    // The 9 units off x = 0 fall within the tolerance, so D joins A's column instead of opening a
    // new one. In the same way E at y = 305 is the sole piece of the third row.
    const auto d = Piece("D", {9.0f, 100.0f});
    const auto e = Piece("E", {300.0f, 305.0f});
    ObjectGrid grid;
    BuildElementGrid(grid, *pipes, CPipesElement::StaticClassInfo(), CPipesMinigame::kGridTolerance);
    ASSERT_EQ(grid.size(), 3u) << "no row fills the gap from 100 to 300";
    for (const auto& row : grid)
        EXPECT_EQ(row.size(), 4u) << "one filler column at 200";
    // The grid is indexed row first, while the look-up answers with the column in x and the row in
    // y. C at x = 300 is therefore in column 3, because the filler for 200 takes index 2, and E is
    // in row 2, because rows get no filler.
    const struct {
        std::shared_ptr<CPipesElement> piece;
        float column, row;
    } cells[] = {{a, 0, 0}, {b, 1, 0}, {c, 3, 0}, {d, 0, 1}, {e, 3, 2}};
    for (const auto& cell : cells) {
        const vec2 at = FindObjectCellInGrid(cell.piece, grid);
        EXPECT_EQ(at.x, cell.column) << cell.piece->GetName();
        EXPECT_EQ(at.y, cell.row) << cell.piece->GetName();
    }
    EXPECT_FALSE(grid[0][2]) << "the filler column is empty";
    // A piece outside the grid, and none at all.
    const auto stray = Make<CPipesElement>("Stray");
    // Both coordinates are -1 when the piece is not in the grid, and a null piece gets that answer
    // too instead of being dereferenced.
    EXPECT_EQ(FindObjectCellInGrid(stray, grid).x, -1.0f);
    EXPECT_EQ(FindObjectCellInGrid(stray, grid).y, -1.0f);
    EXPECT_EQ(FindObjectCellInGrid(nullptr, grid).x, -1.0f);
    // A later piece in a taken cell replaces the earlier one, which is then nowhere.
    const auto later = Piece("Later", {4.0f, 3.0f});
    // The same grid object is built a second time, and the build replaces its old contents:
    // "Later" at (4, 3) rounds into A's line on both axes, and the child created last keeps the
    // cell.
    BuildElementGrid(grid, *pipes, CPipesElement::StaticClassInfo(), CPipesMinigame::kGridTolerance);
    EXPECT_EQ(grid[0][0], later);
    EXPECT_EQ(FindObjectCellInGrid(a, grid).x, -1.0f);
}

// Solving takes two things: the outflow is reached and nothing leaks. In the second case the
// origin's left side opens onto the edge, so it is filled and leaking and the water does not pass
// to P1, although their openings meet. In the last case nothing leaks, yet the outflow stays dry,
// so that is unsolved as well.
TEST_F(PipesTest, TheFloodFillsWhatItReachesStopsAtALeakAndSolvesOnlyACleanPathToTheOutflow) {
    const struct {
        const char* name;
        std::vector<std::string> openings;
        std::vector<bool> filled, leaking;
        bool solved;
    } cases[] = {
        {"clean path", {"R", "LR", "L"}, {true, true, true}, {false, false, false}, true},
        {"origin open to the left edge", {"LR", "LR", "L"}, {true, false, false}, {true, false, false}, false},
        {"outflow open past the edge", {"R", "LR", "LR"}, {true, true, true}, {false, false, true}, false},
        {"middle turned away", {"R", "UD", "L"}, {true, false, false}, {true, false, false}, false},
        {"nothing open", {"", "LR", "L"}, {true, false, false}, {false, false, false}, false},
    };
    for (const auto& c : cases) {
        // The children are copied first so that deleting them cannot disturb the loop. The
        // previous case's pieces must go because the next row uses the same positions, and two
        // pieces cannot share a cell.
        for (CHierarchyObject* child : std::vector<CHierarchyObject*>(pipes->GetChildren().begin(), pipes->GetChildren().end()))
            if (DynamicCast<CPipesElement>(child->GetSelf()))
                hierarchy->DeleteObject(child->GetSelf());
        const auto row = Row(c.openings);
        ObjectGrid grid;
        BuildElementGrid(grid, *pipes, CPipesElement::StaticClassInfo(), CPipesMinigame::kGridTolerance);
        // The flood runs straight on the grid without a load, so no random states are drawn and
        // the openings count just as the table spells them.
        EXPECT_EQ(FloodPipes(grid, row.front(), row.back()), c.solved) << c.name;
        for (std::size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(row[i]->filled, c.filled[i]) << c.name << " piece " << i;
            EXPECT_EQ(row[i]->leaking, c.leaking[i]) << c.name << " piece " << i;
        }
    }
}

TEST_F(PipesTest, EveryCheckLeavesTheMarksAndTheAnswerOfTheFloodOverItsGrid) {
    // Seeded boards with gaps (some whole columns, which get filler lines), random openings and
    // turns; every few boards the origin leaves the hierarchy and the board is built again, so
    // that it floods from a piece outside the grid. Each check is replayed by FloodPipes over the
    // minigame's grid from the same marks.
    std::mt19937 random(20261231u);
    // The raw output of this engine is fixed by the C++ standard, unlike that of the library's
    // distributions, so taking remainders gives the same boards on every platform. Adding,
    // removing or reordering a draw changes all the boards after it.
    pipes->SetKeepColors(true);
    for (int board = 0; board < 60; ++board) {
        for (CHierarchyObject* child : std::vector<CHierarchyObject*>(pipes->GetChildren().begin(), pipes->GetChildren().end()))
            if (DynamicCast<CPipesElement>(child->GetSelf()))
                hierarchy->DeleteObject(child->GetSelf());
        const int columns = 1 + static_cast<int>(random() % 6);
        const int rows = 1 + static_cast<int>(random() % 5);
        // With 4 columns and a value of 2, the pieces stand at 0, 100 and 300, and the grid gets a
        // filler column. A value at the border only narrows the board, and one past the last
        // column leaves no column out.
        const int emptyColumn = static_cast<int>(random() % 8);
        // Neighbours joined both ways at random, now and then an opening onto nothing.
        std::vector<std::vector<bool>> present(static_cast<std::size_t>(rows), std::vector<bool>(static_cast<std::size_t>(columns)));
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                present[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = column != emptyColumn && random() % 6 != 0;
        // The bounds come before the index because the loops below ask for column + 1 and row + 1,
        // which run one past the board at its right and bottom edges.
        const auto at = [&](int column, int row) {
            return row >= 0 && row < rows && column >= 0 && column < columns &&
                   present[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        };
        std::vector<std::vector<std::string>> openings(static_cast<std::size_t>(rows),
                                                       std::vector<std::string>(static_cast<std::size_t>(columns)));
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                std::string& here = openings[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
                // A join writes both halves at once, R here and L in the next cell, so the two
                // pieces open onto each other in state 0. Looking only right and down visits each
                // pair of neighbours once.
                if (at(column, row) && at(column + 1, row) && random() % 4 != 0) {
                    here += 'R';
                    openings[static_cast<std::size_t>(row)][static_cast<std::size_t>(column + 1)] += 'L';
                }
                if (at(column, row) && at(column, row + 1) && random() % 4 != 0) {
                    here += 'D';
                    openings[static_cast<std::size_t>(row + 1)][static_cast<std::size_t>(column)] += 'U';
                }
                // The extra letter may repeat one already there, which does no harm because
                // Openings only asks whether a letter occurs. On an empty cell it is never used,
                // since no piece is made there.
                if (random() % 10 == 0)
                    here += "URDL"[random() % 4];
            }
        std::vector<std::shared_ptr<CPipesElement>> pieces;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                if (at(column, row))
                    pieces.push_back(Piece("P" + std::to_string(row) + "_" + std::to_string(column),
                                           {100.0f * static_cast<float>(column), 100.0f * static_cast<float>(row)},
                                           openings[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], "F"));
        // This also keeps the remainders below from dividing by zero on an empty board. The pieces
        // of a skipped board are deleted when the next one starts.
        if (pieces.size() < 2)
            continue;
        const auto origin = pieces[random() % pieces.size()];
        const auto outflow = pieces[random() % pieces.size()];
        origin->SetRoles(true, false, true);
        // When both picks hit the same piece it stays the origin, and no piece of this board has
        // the outflow role.
        if (outflow != origin)
            outflow->SetRoles(false, true, true);
        Load();
        ASSERT_EQ(pipes->GetOrigin(), origin);
        // A separate list, because the origin is erased from pieces halfway through some boards.
        // Here it stays alive and its marks are still recorded, restored and compared.
        std::vector<std::shared_ptr<CPipesElement>> marked = pieces;
        const auto marks = [&marked] {
            std::vector<std::array<bool, 3>> all;
            for (const auto& piece : marked)
                all.push_back({piece->filled, piece->leaking, piece->visited});
            return all;
        };
        const auto restore = [&marked](const std::vector<std::array<bool, 3>>& all) {
            for (std::size_t i = 0; i < marked.size(); ++i) {
                marked[i]->filled = all[i][0];
                marked[i]->leaking = all[i][1];
                marked[i]->visited = all[i][2];
            }
        };
        for (int step = 0; step < 8; ++step) {
            // On boards 0, 3, 6 and so on, the first four steps run with the origin in the grid
            // and the last four without it. BuildBoard is needed so that the grid no longer holds
            // the deleted piece.
            if (step == 4 && board % 3 == 0) {
                hierarchy->DeleteObject(origin);
                pieces.erase(std::find(pieces.begin(), pieces.end(), origin));
                pipes->BuildBoard();
            }
            // Mostly the authored state, so that water runs far; state 4 opens nothing.
            for (const auto& piece : pieces)
                piece->SetRotationState(random() % 3 == 0 ? static_cast<std::int32_t>(random() % 5) : 0);
            // The order matters: the marks before the check are the replay's input, and those
            // after it must be read before restore overwrites them. Without the restore,
            // FloodPipes would start from the marks CheckFlow had just left.
            const auto before = marks();
            const std::ptrdiff_t solvedBefore = Count("OnSolved");
            pipes->CheckFlow();
            // The check's answer is read from the log: each solved check adds one "OnSolved", even
            // when the board was solved already. The log runs on through all the boards, hence the
            // comparison with the earlier count.
            const bool checked = Count("OnSolved") > solvedBefore;
            const auto afterCheck = marks();
            restore(before);
            const bool flooded = FloodPipes(pipes->GetGrid(), pipes->GetOrigin(), pipes->GetOutflow());
            EXPECT_EQ(checked, flooded) << "board " << board << ", step " << step;
            EXPECT_EQ(afterCheck, marks()) << "board " << board << ", step " << step;
        }
    }
}

TEST_F(PipesTest, ReachedPiecesAreTintedAndTurnWhiteWhenSolvedUnlessTheColoursAreKept) {
    const auto row = Row({"LR", "LR", "L"});
    Load();
    // The load has drawn random states for these loose pieces. State 0 brings back the openings as
    // written, so the origin's left side leaks when Activate checks the flow.
    for (const auto& piece : row)
        piece->SetRotationState(0);
    pipes->Activate();
    EXPECT_TRUE(SameColour(row[0]->GetColor(), pipes->GetBadColor()));
    EXPECT_TRUE(SameColour(row[1]->GetColor(), color{1, 1, 1, 1}));
    EXPECT_EQ(Count("OnSolved"), 0);

    // The origin turned to face right only by its authored opening: a clean path.
    row[0]->SetOpenings(Openings("R"));
    pipes->CheckFlow();
    EXPECT_EQ(Count("OnSolved"), 1);
    for (const auto& piece : row)
        EXPECT_TRUE(SameColour(piece->GetColor(), color{1, 1, 1, 1})) << piece->GetName();
    pipes->SetKeepColors(true);
    pipes->CheckFlow();
    EXPECT_EQ(Count("OnSolved"), 2);
    for (const auto& piece : row)
        EXPECT_TRUE(SameColour(piece->GetColor(), pipes->GetGoodColor())) << piece->GetName();
}

TEST_F(PipesTest, AFloodAnimationPlaysOnEveryReachedPieceThatNamesOne) {
    const auto row = Row({"R", "LR", "L"});
    // The name is set on the middle piece alone, so the origin, filled by the same flood, shows
    // that a piece without an animation keeps its empty texture name.
    Set(row[1], "Flood animation (from up)", "water.kyveimage");
    Load();
    for (const auto& piece : row)
        piece->SetRotationState(0);
    pipes->Activate();
    EXPECT_EQ(row[1]->GetTextureName(), "water.kyveimage");
    EXPECT_TRUE(row[0]->GetTextureName().empty());
}

TEST_F(PipesTest, TheFinishComesOnTheFirstFrameAfterMoreThanTwoSecondsAndClicksWaitMeanwhile) {
    const auto row = Row({"R", "LR", "L"});
    Load();
    for (const auto& piece : row) {
        piece->SetRotationState(0);
        // Setting the state does not move the angle, so both are set to describe the same resting
        // position.
        piece->SetRotation(0.0f);
    }
    pipes->Activate();
    ASSERT_TRUE(pipes->IsSolvedPending()) << "a random layout that happens to be solved is reported at once";
    row[1]->MouseClick(0, {});
    EXPECT_FALSE(row[1]->IsTurning());
    // The two updates add up to exactly 2.0 seconds, which is not yet enough; the single frame
    // after them takes the wait past the limit.
    pipes->Update(1.0f);
    pipes->Update(1.0f);
    EXPECT_FALSE(pipes->IsFinished());
    pipes->Update(kFrameTime);
    EXPECT_TRUE(pipes->IsFinished());
    EXPECT_EQ(Count("OnFinished"), 1);
}

TEST_F(PipesTest, ATurnFromStateThreeRunsOnToAFullTurnAndRestsAtZero) {
    const auto row = Row({"R", "LR", "L"});
    Load();
    const auto& piece = row[1];
    piece->SetRotationState(3);
    piece->SetRotation(3.0f * kFlowQuarter);
    // A quarter turn points the origin's one opening away from P1, so the board stays unsolved
    // even after P1 comes to rest at state 0. Otherwise the clicks at the end could be refused
    // because a finish was pending, not because of the fixed role or the right button.
    row[0]->SetRotationState(1);
    pipes->Activate();
    piece->MouseClick(0, {});
    // The target is 4 quarters, about 6.283, and not 0, so the piece goes on from 4.712 in the
    // same direction. Halfway it stands at 3.5 quarters, and the angle is brought back to exactly
    // 0 at the end.
    EXPECT_FLOAT_EQ(piece->GetTargetAngle(), 4.0f * kFlowQuarter);
    RunFrames(kFlowTurnFrames / 2);
    EXPECT_NEAR(piece->GetRotation(), 3.5f * kFlowQuarter, 1e-5f);
    RunFrames(kFlowTurnFrames / 2);
    EXPECT_FALSE(piece->IsTurning());
    EXPECT_EQ(piece->GetRotationState(), 0);
    EXPECT_EQ(piece->GetRotation(), 0.0f);
    EXPECT_EQ(Count("OnPipeChanged"), 1);
    // A fixed piece does not turn; a right click turns nothing.
    row[0]->SetRoles(true, false, true);
    row[0]->MouseClick(0, {});
    row[2]->MouseClick(1, {});
    EXPECT_FALSE(row[0]->IsTurning() || row[2]->IsTurning());
}

TEST_F(PipesTest, AHiddenCursorOrAnUnstartedMinigameDropsTheClickAndAZeroRotationTimeEndsAtOnce) {
    const auto row = Row({"R", "LR", "L"});
    // Seeded so that the drawn layout (0, 3, 1) is not solved.
    EngineSeedRand(249);
    Load();
    row[1]->MouseClick(0, {});
    EXPECT_FALSE(row[1]->IsTurning()) << "not started";
    pipes->Activate();
    cursor->SetCursor(3, "arrow");
    cursor->SetLayerVisible(3, false);
    row[1]->MouseClick(0, {});
    EXPECT_FALSE(row[1]->IsTurning()) << "hidden cursor";
    cursor->SetLayerVisible(3, true);
    Set(pipes, "Rotation time", "0");
    const int state = row[1]->GetRotationState();
    row[1]->MouseClick(0, {});
    // Even with no rotation time the click only starts the turn, and the next frame ends it. From
    // the seeded state 3 the piece arrives at (3 + 1) % 4 = 0.
    EXPECT_TRUE(row[1]->IsTurning());
    RunFrames(1);
    EXPECT_FALSE(row[1]->IsTurning());
    EXPECT_EQ(row[1]->GetRotationState(), (state + 1) % 4);
}

TEST_F(PipesTest, TheFirstLoadDrawsEachLooseStateFromTheSeededGeneratorAndASavedLoadDrawsNothing) {
    // The generator seeded with 249 gives r = 851, 29864, 12969, 30426, ...; with
    // floor((r mod 10000) / 10000 * 4) that is 0, 3, 1, 0 (worked out with a python3 model of
    // the generator, state * 214013 + 2531011 and bits 16 to 30).
    const std::vector<std::shared_ptr<CPipesElement>> pieces{
        Piece("P0", {0.0f, 0.0f}), Piece("P1", {100.0f, 0.0f}), Piece("Fixed", {200.0f, 0.0f}, "", "F"),
        Piece("P2", {300.0f, 0.0f}), Piece("P3", {400.0f, 0.0f})};
    pieces[1]->SetRotation(0.25f);
    pieces[2]->SetRotationState(2);
    EngineSeedRand(249);
    Load();
    // The fixed piece keeps its state 2 and uses up no draw, so the third number goes to P2: 12969
    // mod 10000 is 2969, and 0.2969 * 4 = 1.19 gives 1. The first load marks all the pieces as
    // loaded, the fixed one included, and that mark keeps the second load from drawing.
    const int expected[] = {0, 3, 2, 1, 0};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->GetRotationState(), expected[i]) << i;
        EXPECT_TRUE(pieces[i]->IsLoadedFromSave()) << i;
    }
    // The angle a piece has before its first load becomes its initial rotation, and the drawn
    // state is added on top as quarter turns.
    EXPECT_FLOAT_EQ(pieces[1]->GetInitialRotation(), 0.25f);
    EXPECT_FLOAT_EQ(pieces[1]->GetRotation(), 0.25f + 3.0f * kFlowQuarter);
    EXPECT_EQ(pieces[2]->GetRotation(), 0.0f) << "a fixed piece keeps its angle";
    // Loaded again, as from a save: no draw, no change.
    EngineSeedRand(249);
    Load();
    for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(pieces[i]->GetRotationState(), expected[i]) << i;
    EXPECT_EQ(DrawsSinceSeed(249, 8), 0);
}

TEST_F(PipesTest, ALoadOfAStartedMinigameChecksTheFlowAndAFreshOneDoesNot) {
    const auto row = Row({"LR", "LR", "L"});
    // Marked as loaded, the pieces keep state 0 through both loads, so the leak at the origin's
    // left side does not depend on the generator.
    for (const auto& piece : row)
        Set(piece, "loaded_from_save", "1");
    Load();
    EXPECT_FALSE(row[0]->filled) << "never started: no flow check at load";
    Set(pipes, "FirstTimeStarted", "0");
    Load();
    EXPECT_TRUE(row[0]->filled && row[0]->leaking);
    EXPECT_TRUE(SameColour(row[0]->GetColor(), pipes->GetBadColor()));
    // The check made by a load updates marks and tints but does not report a changed pipe.
    EXPECT_EQ(Count("OnPipeChanged"), 0);
}

TEST_F(PipesTest, ASkipTurnsEveryPieceBackToStateZeroAndReportsOncePerPieceThenFinishes) {
    const auto row = Row({"R", "LR", "L"});
    Load();
    row[0]->SetRotationState(1);
    row[0]->SetRotation(kFlowQuarter);
    row[1]->SetRotationState(3);
    row[1]->SetRotation(3.0f * kFlowQuarter);
    row[2]->SetRotationState(2);
    row[2]->SetRotation(2.0f * kFlowQuarter);
    pipes->Activate();
    ASSERT_FALSE(pipes->IsSolvedPending());
    // Clears what loading and starting logged, so that the counts below belong to the skip.
    log.clear();
    pipes->Skip();
    for (const auto& piece : row) {
        // The states are 0 at once while the angles still travel. That is why the first turn to
        // end already finds the whole board solved, and three ended turns give three solved
        // checks.
        EXPECT_EQ(piece->GetRotationState(), 0);
        EXPECT_TRUE(piece->IsTurning());
    }
    RunFrames(kFlowTurnFrames / 2);
    // A click from state 3 would raise the angle towards 4 quarters; the skip lowers it towards 0
    // instead.
    EXPECT_LT(row[1]->GetRotation(), 3.0f * kFlowQuarter) << "backwards";
    RunFrames(kFlowTurnFrames / 2);
    for (const auto& piece : row)
        EXPECT_EQ(piece->GetRotation(), 0.0f) << piece->GetName();
    // Kept as it is: every piece's end of turn checks the flow, and each check is solved.
    EXPECT_EQ(Count("OnSolved"), 3);
    EXPECT_EQ(Count("OnPipeChanged"), 3);
    EXPECT_FALSE(pipes->IsFinished());
    // At 64 frames a second, 128 frames are exactly two seconds, and the extra one takes the wait
    // past them.
    RunFrames(2 * 64 + 1);
    EXPECT_TRUE(pipes->IsFinished());
    EXPECT_EQ(Count("OnFinished"), 1);
}

TEST_F(PipesTest, AResetDuringATurnStopsItSoThatAngleAndStateAgree) {
    const auto row = Row({"R", "LR", "L"});
    EngineSeedRand(249);
    Load();
    pipes->Activate();
    ASSERT_FALSE(pipes->IsSolvedPending()) << "the seeded layout (0, 3, 1) is not solved";
    row[1]->MouseClick(0, {});
    RunFrames(kFlowTurnFrames / 2);
    ASSERT_TRUE(row[1]->IsTurning());
    // A new seed makes the reset's draw repeatable and separate from the load's. The checks below
    // compare angle with state and so hold for whatever states are drawn.
    EngineSeedRand(7);
    pipes->Reset();
    for (const auto& piece : row) {
        EXPECT_FALSE(piece->IsTurning()) << piece->GetName();
        EXPECT_FLOAT_EQ(piece->GetRotation(),
                        piece->GetInitialRotation() + static_cast<float>(piece->GetRotationState()) * kFlowQuarter)
            << piece->GetName();
    }
    const float rested = row[1]->GetRotation();
    // A whole turn's worth of frames would be enough for the interrupted click to complete if it
    // were still running.
    RunFrames(kFlowTurnFrames);
    EXPECT_FLOAT_EQ(row[1]->GetRotation(), rested) << "the old turn does not carry on";
    EXPECT_GE(Count("OnPipeChanged"), 1);
}

} // namespace
} // namespace Velto::Test
