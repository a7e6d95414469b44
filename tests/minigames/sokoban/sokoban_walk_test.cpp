// The sokoban board in play, headless: what a click or a drag plans, the cheapest walk against a
// breadth-first search and a plain Dijkstra written here, the walk's turn and step timing, its
// curve against float32 values computed with numpy (tests/data/sokoban/walk_reference.txt),
// the end of a walk with and without a final cell, the traps' trigger, attack and escape, the
// sokoban minigame's start, skip and reset, and the debug shapes an editor gets.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "game/effects/particle_effect_2d.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/debug_shapes.h"
#include "minigames/sokoban/sokoban_board.h"
#include "minigames/sokoban/sokoban_cell.h"
#include "minigames/sokoban/sokoban_minigame.h"
#include "minigames/sokoban/sokoban_object.h"
#include "minigames/sokoban/sokoban_trap.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "scene/group.h"

#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <queue>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Square = std::pair<int, int>;

// Interior rows inside the unread border of '#'.
std::string Framed(const std::vector<std::string>& rows) {
    // The wall's length comes from the first row, so rows must not be empty and all rows need the
    // same length. {"  ", " #"} becomes "####", "#  #", "# ##", "####", joined by a backslash and
    // an 'n'.
    const std::string wall(rows.front().size() + 2, '#');
    std::string text = wall;
    for (const std::string& row : rows)
        text += "\\n#" + row + "#";
    return text + "\\n" + wall;
}

// Shared kit for the suites below. MakeBoard stores the board in a member which Piece, Cell,
// Centre, Click, Drag and WalkOut all use, so it has to come first. Pieces only stand on their
// squares once a frame has run, which is why tests call RunFrames(1) after arranging them.
class SokobanPlayKit : public MinigameKit {
protected:
    void SetUp() override {
        CSokobanBoard::StaticClassInfo();
        CSokobanCell::StaticClassInfo();
        CSokobanPlayer::StaticClassInfo();
        CSokobanBlock::StaticClassInfo();
        CSokobanTrap::StaticClassInfo();
        CSokobanMinigame::StaticClassInfo();
        CParticleEffect2D::StaticClassInfo();
        CGroup::StaticClassInfo();
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
    }
    // A failed ASSERT_TRUE leaves only this helper, not the test that called it.
    static void Set(const std::shared_ptr<CHierarchyObject>& object, const std::string& property,
                    const std::string& text) {
        const auto found = object->FindProperty(property, "");
        ASSERT_TRUE(found) << property;
        ASSERT_TRUE(found->SetText(text)) << property;
    }
    static std::string Get(const std::shared_ptr<CHierarchyObject>& object, const std::string& property) {
        const auto found = object->FindProperty(property, "");
        return found ? found->GetText() : "missing";
    }
    // A board of squares of 100 x 80 pixels at the origin, built by one update of the caller.
    std::shared_ptr<CSokobanBoard> MakeBoard(const std::vector<std::string>& rows,
                                             const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        board = Make<CSokobanBoard>("Board", parent);
        EXPECT_TRUE(board);
        // Size covers the interior alone, without the frame. Squares that are wider than high make
        // a mix-up of the two axes show in the pixel checks.
        board->SetWidth(100.0f * static_cast<float>(rows.front().size()));
        board->SetHeight(80.0f * static_cast<float>(rows.size()));
        Set(board, "Board Layout", Framed(rows));
        return board;
    }
    template <class T>
    std::shared_ptr<T> Piece(const std::string& name, int column, int row, bool movable = true) {
        auto piece = Make<T>(name, board);
        EXPECT_TRUE(piece);
        // Coordinates count interior squares from 0, so the frame never enters them.
        Set(piece, "Initial coordinate (X)", std::to_string(column));
        Set(piece, "Initial coordinate (Y)", std::to_string(row));
        Set(piece, "Is Movable", movable ? "1" : "0");
        return piece;
    }
    std::shared_ptr<CSokobanTrap> Trap(const std::string& name, int column, int row,
                                       const std::string& layout = std::string()) {
        auto trap = Piece<CSokobanTrap>(name, column, row, false);
        // An empty layout keeps the trap's default field.
        if (!layout.empty())
            Set(trap, "Trap Layout", layout);
        return trap;
    }
    void Watch(const std::shared_ptr<CHierarchyObject>& object, std::initializer_list<const char*> events) {
        // Labels join the object's name and the event, as in "Player OnMoveEnd", so one log can
        // show the order of events across several objects.
        for (const char* event : events)
            LogEvent(object, event)->label = object->GetName() + " " + event;
    }
    std::shared_ptr<CSokobanCell> Cell(int column, int row) const { return board->GetCellAt(column, row); }
    // Pixel centre of a square: with squares of 100 x 80, square (3, 1) has its centre at (350,
    // 120).
    vec2 Centre(int column, int row) const { return board->SquareCentre(column, row); }
    void Click(int column, int row) { board->MouseClick(0, Centre(column, row)); }
    void Drag(Square from, Square to) {
        SDragGestureEventInfo info;
        // One info object serves both halves of the gesture, and only its position changes. The
        // board is expected to write render group 7 into it at the start of the drag.
        info.position = Centre(from.first, from.second);
        board->DragStart(info);
        EXPECT_EQ(info.renderGroup, 7);
        info.position = Centre(to.first, to.second);
        board->DragEnd(info);
    }
    // Frames until the walk ends, at most limit.
    void WalkOut(int limit = 2000) {
        // One frame at a time, so that the walk's end is noticed in the frame where it happens and
        // later frames do not add events to the log.
        for (int frame = 0; frame < limit && board->IsWalking(); ++frame)
            RunFrames(1);
        EXPECT_FALSE(board->IsWalking());
    }
    std::vector<Square> PathSquares() const {
        std::vector<Square> squares;
        for (const auto& cell : board->GetWalkPath())
            squares.emplace_back(cell->GetColumn(), cell->GetRow());
        return squares;
    }
    // Deletes what an earlier round made, for the next round of a table.
    void Fresh(std::initializer_list<std::shared_ptr<CHierarchyObject>> more = {}) {
        for (const auto& object : more)
            if (object && object->GetHierarchy())
                hierarchy->DeleteObject(object);
        // The board may already have gone together with a parent deleted in the loop above.
        if (board && board->GetHierarchy())
            hierarchy->DeleteObject(board);
        // The log is emptied last, so events fired by the deletions do not reach the next round.
        board.reset();
        TakeLog();
    }
    static Square At(const std::shared_ptr<CSokobanObject>& piece) { return {piece->GetColumn(), piece->GetRow()}; }

    std::shared_ptr<CSokobanBoard> board;
};

// Planning.

class SokobanPlanTest : public SokobanPlayKit {};

TEST_F(SokobanPlanTest, ClicksThatCannotBecomeAWalkPlanNothing) {
    // Square (0, 4) is floor, but (0, 3) above it and (1, 4) beside it are walls, so no route
    // leads there.
    MakeBoard({"     ", " # # ", "     ", "#### ", " #   "});
    auto player = Piece<CSokobanPlayer>("Player", 0, 0);
    Piece<CSokobanBlock>("Far block", 2, 2);
    auto fixed = Piece<CSokobanBlock>("Fixed block", 1, 0, false);
    RunFrames(1);
    // Cells exist only after the board has been built by a frame, so the flag cannot be set
    // earlier.
    Set(Cell(0, 2)->GetSelf(), "Is Protected", "1");
    ASSERT_TRUE(Cell(0, 2)->IsProtected());
    const struct {
        const char* what;
        Square square;
    } cases[] = {
        {"the player's own square", {0, 0}},
        {"a wall", {1, 1}},
        {"a block that is not beside the player", {2, 2}},
        {"a block beside the player that does not move", {1, 0}},
        {"a protected square", {0, 2}},
        {"a floor square closed in by walls", {0, 4}},
        {"a square off the grid", {7, 0}},
    };
    // All cases share one board. That works because a refused click must change nothing, which the
    // checks in the loop confirm each time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Click(c.square.first, c.square.second);
        EXPECT_FALSE(board->IsWalking());
        EXPECT_TRUE(board->GetWalkPath().empty());
        EXPECT_EQ(At(player), Square(0, 0));
    }
    EXPECT_EQ(At(fixed), Square(1, 0));
    // Shows that the closed-in square was refused for want of a route and not because it is a
    // wall.
    EXPECT_TRUE(Cell(0, 4)->IsWalkable());
    // A plain free square is walked to.
    Click(0, 1);
    EXPECT_TRUE(board->IsWalking());
    EXPECT_EQ(PathSquares(), (std::vector<Square>{{0, 0}, {0, 1}}));
}

// The cost of a walk as the board prices it: 1 a square, R x C + 1 a threatened one.
float WalkCost(const std::vector<Square>& walk, const std::set<Square>& threatened, float threatenedStep) {
    // The start square is not charged, since the player already stands on it. With a threatened
    // step of 64, a walk of three steps with one threatened square costs 1 + 64 + 1 = 66. The sums
    // are small whole numbers, exact in float, so they can be compared with EXPECT_EQ.
    float cost = 0.0f;
    for (std::size_t k = 1; k < walk.size(); ++k)
        cost += threatened.count(walk[k]) != 0 ? threatenedStep : 1.0f;
    return cost;
}

TEST_F(SokobanPlanTest, EveryWalkCostsWhatABreadthFirstSearchAndAPlainDijkstraFind) {
    // The C++ standard fixes the sequence of std::mt19937 for a given seed, and plain remainders
    // avoid the library's distributions, whose results may differ. The same boards therefore come
    // up on every platform.
    std::mt19937 random(247);
    constexpr int kColumns = 9, kRows = 7;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Fresh();
        std::vector<std::string> rows(kRows, std::string(kColumns, ' '));
        for (auto& row : rows)
            for (char& square : row)
                if (random() % 5 == 0)
                    square = '#';
        // The player starts here, so a wall drawn for this square is taken back.
        rows[0][0] = ' ';
        MakeBoard(rows);
        // The player's square counts as taken from the start. A square drawn twice is skipped, so
        // a round can have fewer than six pieces.
        std::set<Square> taken{{0, 0}};
        Piece<CSokobanPlayer>("Player", 0, 0);
        // Blocks on floor squares, and with traps, cells their fields threaten.
        const bool withTraps = round % 2 == 1;
        std::vector<std::shared_ptr<CSokobanTrap>> traps;
        for (int k = 0; k < 6; ++k) {
            const Square square{static_cast<int>(random() % kColumns), static_cast<int>(random() % kRows)};
            if (!taken.insert(square).second)
                continue;
            // In odd rounds the first three draws become traps and the others blocks, so blocks
            // can also stand in a trap's line and shield squares behind them.
            if (withTraps && k < 3)
                traps.push_back(Trap("Trap " + std::to_string(k), square.first, square.second,
                                     "  X\\n XXX\\nXXOXX\\n XXX\\n  X"));
            else
                Piece<CSokobanBlock>("Block " + std::to_string(k), square.first, square.second);
        }
        RunFrames(1);
        // The threat worked out here: a field square on the trap's line with no blocker
        // between, or any diagonal field square.
        std::set<Square> threatened;
        // Only an occupant that is a blocker interrupts a line. Walls do not, so walkability is
        // not asked here.
        const auto blocked = [&](int column, int row) {
            const auto cell = Cell(column, row);
            return cell && cell->GetOccupant() && cell->GetOccupant()->IsBlocker();
        };
        for (const auto& trap : traps) {
            // Influence cells are offsets from the trap's pivot and include the pivot itself as
            // (0, 0), which is left out further down.
            for (const auto& [dc, dr] : trap->GetInfluenceCells()) {
                const int column = trap->GetColumn() + dc, row = trap->GetRow() + dr;
                bool open = true;
                // Squares strictly between the trap and the target are tested, and the target
                // itself is not. For the offset (0, -2) that is just (0, -1), while a neighbouring
                // square has nothing between and is open at once.
                if (dc == 0 || dr == 0)
                    for (int i = 1; i < std::max(std::abs(dc), std::abs(dr)); ++i)
                        open = open && !blocked(trap->GetColumn() + i * (dc > 0) - i * (dc < 0),
                                                trap->GetRow() + i * (dr > 0) - i * (dr < 0));
                // Squares beyond the grid's edge may enter the set. They do no harm, because
                // lookups are only made for squares of the grid.
                if (open && (dc != 0 || dr != 0))
                    threatened.insert({column, row});
            }
        }
        for (const auto& trap : traps)
            ASSERT_EQ(trap->GetInfluenceCells().size(), 13u) << "a diamond of twelve squares round its pivot";
        if (withTraps && !traps.empty())
            EXPECT_FALSE(threatened.empty());
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                EXPECT_EQ(board->IsCellThreatened(Cell(column, row)), threatened.count({column, row}) != 0)
                    << column << "," << row;
        // An occupied square cannot be walked on, not even by way of a non-blocking piece. The
        // player's own square fails this test too, but the search starts from it without asking.
        const auto passable = [&](int column, int row) {
            const auto cell = Cell(column, row);
            return cell && cell->IsWalkable() && !cell->GetOccupant();
        };
        // On 9 x 7 squares this is 64. A walk without threatened squares enters at most 62
        // squares, so any such walk is cheaper than one that crosses a single threatened square.
        const float threatenedStep = static_cast<float>(kColumns * kRows + 1);
        // Breadth first without traps, a plain Dijkstra with them.
        std::map<Square, float> best{{{0, 0}, 0.0f}};
        using Entry = std::pair<float, Square>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        std::deque<Square> queue{{0, 0}};
        open.push({0.0f, {0, 0}});
        // Both searches share the loop body and differ only in their container. Without traps
        // nothing is threatened and each step costs 1, so the order of a plain queue is already
        // the order of cost.
        while (withTraps ? !open.empty() : !queue.empty()) {
            Square here;
            if (withTraps) {
                const auto [cost, square] = open.top();
                open.pop();
                // A square is pushed again when a cheaper way to it turns up, so older entries
                // with a higher cost are still in the queue and have to be dropped.
                if (cost > best[square])
                    continue;
                here = square;
            } else {
                here = queue.front();
                queue.pop_front();
            }
            for (const Square& step : {Square{-1, 0}, Square{1, 0}, Square{0, -1}, Square{0, 1}}) {
                const Square next{here.first + step.first, here.second + step.second};
                if (!passable(next.first, next.second))
                    continue;
                const float cost = best[here] + (threatened.count(next) != 0 ? threatenedStep : 1.0f);
                const auto known = best.find(next);
                // Only a strictly cheaper way is followed. Equal costs would otherwise put squares
                // back into the queue again and again.
                if (known != best.end() && known->second <= cost)
                    continue;
                best[next] = cost;
                if (withTraps)
                    open.push({cost, next});
                else
                    queue.push_back(next);
            }
        }
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                if (column == 0 && row == 0)
                    continue;
                SokobanPath walk;
                // The last argument asks for a path that includes the start square, which WalkCost
                // relies on when it skips the first entry.
                const bool found = FindWalkPath(*board, Cell(0, 0), Cell(column, row), walk, true);
                const auto expected = best.find({column, row});
                // Walls and occupied squares are asked for as well. They never get an entry in
                // best, so the board must find no walk to them.
                ASSERT_EQ(found, expected != best.end()) << column << "," << row;
                if (!found) {
                    EXPECT_TRUE(walk.empty());
                    continue;
                }
                std::vector<Square> squares;
                for (const auto& cell : walk)
                    squares.emplace_back(cell->GetColumn(), cell->GetRow());
                ASSERT_EQ(squares.front(), Square(0, 0));
                ASSERT_EQ(squares.back(), Square(column, row));
                // Cost alone would not reveal a jump or a diagonal, so each step must go to one of
                // the four neighbours and land on a free square.
                for (std::size_t k = 1; k < squares.size(); ++k) {
                    EXPECT_EQ(std::abs(squares[k].first - squares[k - 1].first) +
                                  std::abs(squares[k].second - squares[k - 1].second),
                              1);
                    EXPECT_TRUE(passable(squares[k].first, squares[k].second));
                }
                // Costs are compared and not the squares, since several different walks can share
                // the lowest cost.
                EXPECT_EQ(WalkCost(squares, threatened, threatenedStep), expected->second) << column << "," << row;
                SokobanPath withoutStart;
                ASSERT_TRUE(FindWalkPath(*board, Cell(0, 0), Cell(column, row), withoutStart, false));
                EXPECT_EQ(withoutStart.size() + 1, walk.size());
            }
        }
    }
}

TEST_F(SokobanPlanTest, ClickingABlockBesideThePlayerPushesItOneSquareWithTheEventsInOrder) {
    MakeBoard({"     ", "     "});
    auto player = Piece<CSokobanPlayer>("Player", 1, 1);
    auto block = Piece<CSokobanBlock>("Block", 2, 1);
    RunFrames(1);
    Watch(player, {"OnMoveBegin", "OnPushBegin", "OnPushEnd", "OnMoveEnd"});
    Watch(block, {"OnPushBegin", "OnPushEnd"});
    TakeLog();
    Click(2, 1);
    // The path ends on the block's present square: the player takes that place while the block
    // moves one further, to (3, 1).
    EXPECT_EQ(PathSquares(), (std::vector<Square>{{1, 1}, {2, 1}}));
    WalkOut();
    // At both ends of the push the block's event comes before the player's, and the player's move
    // encloses the whole push.
    EXPECT_EQ(TakeLog(), (GameKitLog{"Player OnMoveBegin", "Block OnPushBegin", "Player OnPushBegin",
                                     "Block OnPushEnd", "Player OnPushEnd", "Player OnMoveEnd"}));
    EXPECT_EQ(At(player), Square(2, 1));
    EXPECT_EQ(At(block), Square(3, 1));
    EXPECT_EQ(Cell(3, 1)->GetOccupant(), block);
    EXPECT_EQ(Cell(2, 1)->GetOccupant(), player);
    EXPECT_EQ(Cell(1, 1)->GetOccupant(), nullptr);
    EXPECT_FLOAT_EQ(block->GetPosition().x, Centre(3, 1).x);
    EXPECT_EQ(board->GetFacing(), Square(1, 0));
}

TEST_F(SokobanPlanTest, DraggingABlockWalksBehindItThenPushesItAlongTheLine) {
    // The goal in the corner keeps the board unsolved, so it takes every drag.
    MakeBoard({"      ", "      ", "     ."});
    auto player = Piece<CSokobanPlayer>("Player", 0, 2);
    auto block = Piece<CSokobanBlock>("Block", 2, 0);
    RunFrames(1);
    // To push right, the player must first reach (1, 0). From (0, 2) that is three steps, or four
    // squares with the start, and the pushes add (2, 0) and (3, 0), six in all. The block ends on
    // (4, 0), the square of the drag's end, with the player one behind.
    Drag({2, 0}, {4, 0});
    const std::vector<Square> path = PathSquares();
    ASSERT_GE(path.size(), 4u);
    // The approach ends on the square left of the block, then the block's square and the next.
    EXPECT_EQ(path.front(), Square(0, 2));
    EXPECT_EQ(path[path.size() - 3], Square(1, 0));
    EXPECT_EQ(std::vector<Square>(path.end() - 2, path.end()), (std::vector<Square>{{2, 0}, {3, 0}}));
    EXPECT_EQ(path.size(), 6u) << "a shortest approach of three steps";
    WalkOut();
    EXPECT_EQ(At(block), Square(4, 0));
    EXPECT_EQ(At(player), Square(3, 0));

    // Not along one line, nothing behind the block, or a protected end: nothing.
    Drag({4, 0}, {5, 1});
    EXPECT_TRUE(board->GetWalkPath().empty());
    // Pushing the block down from (4, 0) would need the player on (4, -1), which lies off the
    // grid.
    Drag({4, 0}, {4, 1});
    EXPECT_TRUE(board->GetWalkPath().empty()) << "no square to push from above the top row";
    Set(Cell(4, 2)->GetSelf(), "Is Protected", "1");
    Drag({4, 0}, {4, 2});
    EXPECT_TRUE(board->GetWalkPath().empty());
    // The drag starts on the player's own square, so it is a plain walk to (4, 2), refused because
    // that square is protected.
    Drag({3, 0}, {4, 2});
    EXPECT_TRUE(board->GetWalkPath().empty());
    // A drag from the player's square is a click on the end square.
    Drag({3, 0}, {3, 2});
    ASSERT_FALSE(board->GetWalkPath().empty());
    EXPECT_EQ(PathSquares().back(), Square(3, 2));
    WalkOut();
}

TEST_F(SokobanPlanTest, ADragFromOneWallToAnotherPutsThePuzzleBackWithoutOnReset) {
    MakeBoard({"#   #", "    ."});
    auto player = Piece<CSokobanPlayer>("Player", 1, 1);
    auto block = Piece<CSokobanBlock>("Block", 2, 1);
    RunFrames(1);
    Watch(board, {"OnReset"});
    // One push first, so that there is a changed position which a reset can put back.
    Click(2, 1);
    WalkOut();
    ASSERT_EQ(At(block), Square(3, 1));
    TakeLog();
    // Start and end on the same wall square must not count as the gesture.
    Drag({0, 0}, {0, 0});
    EXPECT_EQ(At(block), Square(3, 1)) << "one wall square is no reset";
    Drag({0, 0}, {4, 0});
    EXPECT_EQ(At(block), Square(2, 1));
    EXPECT_EQ(At(player), Square(1, 1));
    // Both pieces are back at their initial squares, yet the empty log shows that the board's
    // "OnReset" is not fired on this way.
    EXPECT_EQ(TakeLog(), GameKitLog{});
}

// Walking.

class SokobanWalkTest : public SokobanPlayKit {};

TEST_F(SokobanWalkTest, TurnsLastATenthOfASecondAndFiveSquaresTakeFourTenthsAfterTheTurn) {
    MakeBoard({"      .", "       ", "       "});
    auto player = Piece<CSokobanPlayer>("Player", 1, 1);
    RunFrames(1);
    // The speeds are rates: 10 squares a second make a step last 0.1 s, and a rotation speed of 10
    // makes a turn last 0.1 s whatever its angle.
    ASSERT_FLOAT_EQ(board->GetWalkSpeed(), 10.0f);
    ASSERT_FLOAT_EQ(board->GetRotationSpeed(), 10.0f);
    constexpr float kPi = 3.14159265f;
    // A quarter turn, up to right, then four steps.
    Click(5, 1);
    ASSERT_EQ(PathSquares().size(), 5u);
    ASSERT_TRUE(board->IsTurning());
    // Half of the turn's 0.1 s has passed, so the angle is halfway between up (0) and right
    // (pi/2). The player's own rotation has to follow the board's angle.
    board->UpdateWalk(0.05f);
    EXPECT_TRUE(board->IsTurning());
    EXPECT_NEAR(board->GetPlayerAngle(), kPi / 4.0f, 1e-5f);
    EXPECT_NEAR(player->GetRotation(), kPi / 4.0f, 1e-5f);
    board->UpdateWalk(0.05f);
    EXPECT_FALSE(board->IsTurning());
    EXPECT_NEAR(board->GetPlayerAngle(), kPi / 2.0f, 1e-5f);
    EXPECT_EQ(At(player), Square(1, 1));
    // 39 updates of 0.01 s at 10 squares a second cover 3.9 squares. From x = 150 that leads to
    // 540, which is the centre of square (4, 1) at 450 plus 90.
    for (int k = 0; k < 39; ++k)
        board->UpdateWalk(0.01f);
    EXPECT_TRUE(board->IsWalking()) << "0.39 s after the turn";
    EXPECT_NEAR(player->GetPosition().x, Centre(4, 1).x + 90.0f, 0.5f);
    // This brings the time after the turn to 0.41 s, just past the 0.4 s that four steps need.
    board->UpdateWalk(0.02f);
    EXPECT_FALSE(board->IsWalking());
    EXPECT_EQ(At(player), Square(5, 1));

    // A half turn, right to left, runs through up (0) and lasts as long.
    Click(2, 1);
    board->UpdateWalk(0.05f);
    EXPECT_TRUE(board->IsTurning());
    EXPECT_NEAR(board->GetPlayerAngle(), 0.0f, 1e-5f);
    // The turn's time adds up to 0.1001 s, just over its length, so it has ended for certain.
    board->UpdateWalk(0.0501f);
    EXPECT_FALSE(board->IsTurning());
    EXPECT_NEAR(board->GetPlayerAngle(), -kPi / 2.0f, 1e-5f) << "left is -pi/2";
    WalkOut();
    // From left to right: pi/2 - (-pi/2) is a half turn, taken through negative angles.
    Click(4, 1);
    board->UpdateWalk(0.05f);
    // Halfway from -pi/2 the angle is -pi. Had the turn gone the other way round, it would be 0
    // here.
    EXPECT_NEAR(board->GetPlayerAngle(), -kPi, 1e-5f);
    WalkOut();
    // Up to down, as the first walk of a fresh board: through -pi/2.
    board->ResetBoard();
    Click(1, 2);
    board->UpdateWalk(0.05f);
    EXPECT_NEAR(board->GetPlayerAngle(), -kPi / 2.0f, 1e-5f);
    board->UpdateWalk(0.05f);
    EXPECT_FALSE(board->IsTurning());
    // The turn runs through negative angles, but at its end the angle is the direction's own
    // value, pi and not -pi.
    EXPECT_NEAR(board->GetPlayerAngle(), kPi, 1e-5f);
}

// Expected values as read from the data file: the angle for each of the four directions, keyed by
// column and row step, and sampled points of the curve. A sample names the path index, the
// fraction t within that stretch, the position and the tangent.
struct SWalkReference {
    std::map<Square, float> angles;
    struct Point {
        int index;
        float t;
        vec2 point;
        vec2 tangent;
    };
    std::vector<Point> points;
};

SWalkReference ReadWalkReference() {
    SWalkReference reference;
    std::istringstream lines(ReadFileBytes(DataFile("sokoban/walk_reference.txt")));
    std::string kind;
    // Records are split by whitespace alone. The word "angle" is followed by three numbers, and
    // any other word by six: index, t, point x and y, tangent x and y.
    while (lines >> kind) {
        if (kind == "angle") {
            int dc = 0, dr = 0;
            float angle = 0.0f;
            lines >> dc >> dr >> angle;
            reference.angles[{dc, dr}] = angle;
        } else {
            SWalkReference::Point point{};
            lines >> point.index >> point.t >> point.point.x >> point.point.y >> point.tangent.x >> point.tangent.y;
            reference.points.push_back(point);
        }
    }
    return reference;
}

TEST_F(SokobanWalkTest, TheWalkFollowsTheCurveOfTheFloat32ReferenceStraightAndRoundTheCorner) {
    const SWalkReference reference = ReadWalkReference();
    // The exact counts make a missing or shortened data file fail here. Otherwise the loops below
    // would run over fewer samples, or none, and still pass.
    ASSERT_EQ(reference.angles.size(), 4u);
    ASSERT_EQ(reference.points.size(), 16u);
    for (const auto& [direction, angle] : reference.angles)
        EXPECT_FLOAT_EQ(SokobanAngle(static_cast<float>(direction.first), static_cast<float>(direction.second)), angle)
            << direction.first << "," << direction.second;

    // The corridor is one square wide, so there is only one route and the samples' path indices
    // have a fixed meaning.
    MakeBoard({"#####", "#   #", "### #", "### #"});
    auto player = Piece<CSokobanPlayer>("Player", 1, 1);
    RunFrames(1);
    Click(3, 3);
    ASSERT_EQ(PathSquares(), (std::vector<Square>{{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}}));
    for (const auto& sample : reference.points) {
        SCOPED_TRACE("index " + std::to_string(sample.index) + " t " + std::to_string(sample.t));
        vec2 tangent;
        const vec2 point = board->GetWalkPoint(static_cast<std::size_t>(sample.index), sample.t, &tangent);
        EXPECT_NEAR(point.x, sample.point.x, 1e-3f);
        EXPECT_NEAR(point.y, sample.point.y, 1e-3f);
        EXPECT_NEAR(tangent.x, sample.tangent.x, 1e-3f);
        EXPECT_NEAR(tangent.y, sample.tangent.y, 1e-3f);
    }
    // The corner's curve runs between the two half-way points.
    const vec2 into = board->GetWalkPoint(1, 0.5f);
    const vec2 out = board->GetWalkPoint(2, 0.5f);
    EXPECT_FLOAT_EQ(into.x, 300.0f);
    EXPECT_FLOAT_EQ(into.y, 120.0f);
    EXPECT_FLOAT_EQ(out.x, 350.0f);
    EXPECT_FLOAT_EQ(out.y, 160.0f);

    // Frame by frame on the straight run: one line, equal steps.
    board->UpdateWalk(0.1f);
    ASSERT_FALSE(board->IsTurning());
    std::vector<vec2> seen;
    // Each update of 0.02 s covers 0.2 squares, 20 pixels. Six of them lead from x = 150 to 270,
    // short of the point at x = 300 where the corner's curve begins.
    for (int k = 0; k < 6; ++k) {
        board->UpdateWalk(0.02f);
        seen.push_back(player->GetPosition());
    }
    for (std::size_t k = 1; k < seen.size(); ++k) {
        EXPECT_FLOAT_EQ(seen[k].y, 120.0f);
        EXPECT_NEAR(seen[k].x - seen[k - 1].x, 20.0f, 1e-3f);
    }
    EXPECT_NEAR(board->GetPlayerAngle(), reference.angles.at({1, 0}), 1e-5f);
    WalkOut();
    EXPECT_EQ(At(player), Square(3, 3));
    EXPECT_FLOAT_EQ(board->GetPlayerAngle(), reference.angles.at({0, 1}));
}

TEST_F(SokobanWalkTest, SolvingEndsWithOnMoveEndTheTrapsAndOnSolvedAfterAnyWalkToTheFinalCell) {
    // A trap whose only field square is the goal, off its row and column: the goal's trigger
    // ends with "OnTriggerEnd" in the traps' turn and shows where the turn falls.
    for (const bool withFinal : {false, true}) {
        SCOPED_TRACE(withFinal ? "with a final cell" : "without a final cell");
        Fresh();
        // '$' marks the final cell, here at (4, 1), and '.' is the goal at (1, 1). The click
        // pushes the block from (2, 1) onto the goal, and with a final cell the player then walks
        // on to it.
        MakeBoard({"#####", withFinal ? "#.  $" : "#.   ", "#####"});
        auto player = Piece<CSokobanPlayer>("Player", 3, 1);
        auto block = Piece<CSokobanBlock>("Block", 2, 1);
        auto trap = Trap("Trap", 2, 0, "O\\n X");
        Set(trap, "Trap Layout", "O \\n X");
        RunFrames(1);
        // This last layout is the one that counts. Its field square lies one left and one below
        // the pivot, so from the trap at (2, 0) it covers the goal at (1, 1).
        Set(trap, "Trap Layout", " O\\nX ");
        RunFrames(1);
        ASSERT_TRUE(trap->CoversCell(1, 1));
        Watch(player, {"OnMoveBegin", "OnPushEnd", "OnMoveEnd"});
        Watch(trap, {"OnTriggerBegin", "OnTriggerEnd"});
        Watch(board, {"OnSolved"});
        TakeLog();
        Click(2, 1);
        WalkOut();
        GameKitLog expected{"Player OnMoveBegin", "Trap OnTriggerBegin", "Player OnPushEnd"};
        // The walk to the final cell starts with an "OnMoveBegin" of its own, but the first walk
        // does not report an end before it. "OnMoveEnd" therefore comes once in both rounds.
        if (withFinal)
            expected.push_back("Player OnMoveBegin");
        for (const char* line : {"Player OnMoveEnd", "Trap OnTriggerEnd", "Board OnSolved"})
            expected.push_back(line);
        EXPECT_EQ(TakeLog(), expected);
        EXPECT_EQ(At(player), withFinal ? Square(4, 1) : Square(2, 1));
        EXPECT_TRUE(board->IsSolved());

        // Once solved, clicks and drags do nothing.
        Click(3, 1);
        Drag({1, 1}, {1, 1});
        EXPECT_FALSE(board->IsWalking());
        EXPECT_EQ(TakeLog(), GameKitLog{});
    }
}

TEST_F(SokobanWalkTest, AfterSkipInputDoesNothingAndResetTakesItAgain) {
    MakeBoard({".  "});
    auto player = Piece<CSokobanPlayer>("Player", 2, 0);
    Piece<CSokobanBlock>("Block", 1, 0);
    RunFrames(1);
    // The block is one push away from the goal, so the same click that is ignored after the skip
    // must solve the puzzle after the reset.
    board->Skip();
    Click(1, 0);
    EXPECT_FALSE(board->IsWalking());
    board->Reset();
    Click(1, 0);
    EXPECT_TRUE(board->IsWalking());
    WalkOut();
    EXPECT_TRUE(board->IsSolved());
    EXPECT_EQ(At(player), Square(1, 0));
}

TEST_F(SokobanWalkTest, APlayerLeavingTheBoardMidWalkEndsTheWalk) {
    MakeBoard({"    "});
    auto player = Piece<CSokobanPlayer>("Player", 0, 0);
    RunFrames(1);
    Watch(player, {"OnMoveEnd"});
    Click(3, 0);
    // The turn takes 0.1 s and the first square another 0.1 s, which leaves two of the three
    // squares still to walk.
    board->UpdateWalk(0.2f);
    ASSERT_TRUE(board->IsWalking());
    TakeLog();
    hierarchy->DeleteObject(player);
    // The walk has to end during the deletion itself, before another frame runs. The two frames at
    // the end then update a board without a player.
    EXPECT_FALSE(board->IsWalking());
    EXPECT_TRUE(board->GetWalkPath().empty());
    RunFrames(2);
}

// Traps.

class SokobanTrapTest : public SokobanPlayKit {
protected:
    // The default trap (a plus of four squares) at (3, 3) of an open 7 x 7 board, a block above
    // it at (3, 1) and the player above that; the attack effect a plain particle effect.
    void TrapScene(bool withEffect = true) {
        std::vector<std::string> rows(7, "       ");
        // No block is ever brought to this goal, so the board stays unsolved and goes on taking
        // clicks.
        rows[6][6] = '.';
        MakeBoard(rows);
        player = Piece<CSokobanPlayer>("Player", 3, 0);
        block = Piece<CSokobanBlock>("Block", 3, 1);
        // An immune block would survive the hit, and most of these tests need to see it
        // deactivated.
        Set(block, "Is Immune", "0");
        trap = Trap("Trap", 3, 3);
        if (withEffect) {
            spark = Make<CParticleEffect2D>("Spark");
            // The trap refers to its effect by GUID, so the property is given the effect's
            // identifier as text. Without an effect the attack has no flight and hits at once.
            Set(trap, "Attack Particle Effect", FormatGuid(spark->GetGuid()));
        }
        RunFrames(1);
        Watch(player, {"OnMoveEnd", "OnEscape"});
        Watch(block, {"OnAttacked", "OnDeactivate"});
        Watch(trap, {"OnTriggerBegin", "OnTriggerEnd", "OnAttackBegin", "OnAttackEnd", "OnScarePlayer"});
        TakeLog();
    }
    // Collects the particle effects directly below the trap, which is where the trap puts the
    // copies it launches. The original effect stands elsewhere and is not among them.
    std::vector<std::shared_ptr<CParticleEffect2D>> Clones() const {
        std::vector<std::shared_ptr<CParticleEffect2D>> clones;
        for (CHierarchyObject* child : trap->GetChildren())
            if (auto clone = DynamicCast<CParticleEffect2D>(child->GetSelf()))
                clones.push_back(clone);
        return clones;
    }

    std::shared_ptr<CSokobanPlayer> player;
    std::shared_ptr<CSokobanBlock> block;
    std::shared_ptr<CSokobanTrap> trap;
    std::shared_ptr<CParticleEffect2D> spark;
};

TEST_F(SokobanTrapTest, ABlockPushedIntoTheFieldIsHitOneSecondAfterTheWalkEnds) {
    TrapScene();
    // The default field reaches one square from the trap at (3, 3). The block's starting square
    // (3, 1) is outside it and (3, 2), where the push takes it, is inside.
    EXPECT_FALSE(board->IsCellThreatened(Cell(3, 1)));
    EXPECT_TRUE(board->IsCellThreatened(Cell(3, 2)));
    Click(3, 1);
    for (int frame = 0; frame < 200 && !trap->IsTriggered(); ++frame)
        RunFrames(1);
    ASSERT_TRUE(trap->IsTriggered());
    EXPECT_TRUE(board->IsWalking()) << "the trigger comes on arrival, before the walk ends";
    EXPECT_EQ(TakeLog(), GameKitLog{"Trap OnTriggerBegin"});
    WalkOut();
    // The trigger on arrival does not attack by itself. The attack waits for the end of the walk
    // and follows the player's "OnMoveEnd".
    EXPECT_EQ(TakeLog(), (GameKitLog{"Player OnMoveEnd", "Trap OnAttackBegin"}));
    ASSERT_EQ(Clones().size(), 1u);
    const auto clone = Clones().front();
    EXPECT_TRUE(clone->IsFlightActive());
    EXPECT_EQ(trap->GetAttacksInFlight(), 1);
    EXPECT_TRUE(trap->IsAttacking());
    // One cell up, 80 pixels, in one second at one cell a second.
    RunFrames(63);
    EXPECT_TRUE(clone->IsFlightActive());
    EXPECT_NEAR(clone->GetPosition().y, -80.0f * 63.0f / 64.0f, 0.5f);
    EXPECT_EQ(TakeLog(), GameKitLog{});
    RunFrames(1);
    // Everything happens in the landing frame: the block is told and taken off the board, then the
    // attack ends, and the trigger ends last.
    EXPECT_EQ(TakeLog(), (GameKitLog{"Block OnAttacked", "Block OnDeactivate", "Trap OnAttackEnd",
                                     "Trap OnTriggerEnd"}));
    EXPECT_FALSE(block->IsActiveOnBoard());
    EXPECT_EQ(Cell(3, 2)->GetOccupant(), nullptr);
    EXPECT_FALSE(trap->IsTriggered());
    EXPECT_EQ(trap->GetAttacksInFlight(), 0);
    RunFrames(2);
    EXPECT_TRUE(Clones().empty()) << "the clone leaves once its flight is over";
}

TEST_F(SokobanTrapTest, TheVariantsOfATriggerAndItsAttack) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        GameKitLog atWalkEnd;
        bool blockActive;
    };
    // The lambdas read the fixture's members when they are called, so each acts on the pieces
    // which TrapScene has just made for its round.
    const std::vector<Case> cases = {
        {"an immune block is told but stays", [this] { Set(block, "Is Immune", "1"); },
         {"Player OnMoveEnd", "Trap OnAttackBegin", "Block OnAttacked", "Trap OnAttackEnd", "Trap OnTriggerEnd"},
         true},
        {"a block that blocks nothing lets the attack pass to the board's edge",
         [this] {
             // After the push the player stands at (3, 1), in the attack's line behind the block.
             // It must stop blocking too, or the attack would hit it as in the next case.
             Set(block, "Is Blocker", "0");
             Set(player, "Is Blocker", "0");
         },
         {"Player OnMoveEnd", "Trap OnTriggerEnd"}, true},
        {"a block that blocks nothing lets the attack hit the player behind it",
         [this] {
             Set(block, "Is Blocker", "0");
             LogEvent(player, "OnAttacked")->label = "Player OnAttacked";
         },
         {"Player OnMoveEnd", "Trap OnAttackBegin", "Player OnAttacked", "Trap OnAttackEnd", "Trap OnTriggerEnd"},
         true},
        {"an inactive trap neither triggers nor threatens", [this] { trap->SetActive(false); },
         {"Player OnMoveEnd"}, true},
        {"a wall square on the line stops neither field nor attack",
         [this] { Cell(3, 2)->SetWalkable(false); }, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh({spark});
        TrapScene(false);
        c.arrange();
        TakeLog();
        // The case is picked by the word "wall" in its text, so rewording that entry would send it
        // through the ordinary branch below.
        if (std::string(c.what).find("wall") != std::string::npos) {
            // The field reaches over a wall square to the block on the far side.
            EXPECT_TRUE(trap->CoversCell(3, 2));
            // The field now covers (3, 2) and (3, 1). The block already stands on (3, 1) and
            // cannot be pushed across the wall, so the trigger and the attack are called by hand.
            Set(trap, "Trap Layout", "X\\nX\\nO");
            RunFrames(1);
            TakeLog();
            EXPECT_TRUE(trap->CoversCell(3, 1));
            EXPECT_TRUE(board->IsCellThreatened(Cell(3, 1)));
            board->TriggerTrapsAt(Cell(3, 1));
            trap->Attack();
            EXPECT_EQ(TakeLog(), (GameKitLog{"Trap OnTriggerBegin", "Trap OnAttackBegin", "Block OnAttacked",
                                             "Block OnDeactivate", "Trap OnAttackEnd", "Trap OnTriggerEnd"}));
            continue;
        }
        Click(3, 1);
        WalkOut();
        GameKitLog log = TakeLog();
        // The table leaves out the leading "OnTriggerBegin", which is dropped here when present.
        // The inactive trap has none to drop, and its expected log shows no trap event at all.
        if (!log.empty() && log.front() == "Trap OnTriggerBegin")
            log.erase(log.begin());
        EXPECT_EQ(log, c.atWalkEnd);
        EXPECT_EQ(block->IsActiveOnBoard(), c.blockActive);
        EXPECT_FALSE(trap->IsTriggered());
        EXPECT_EQ(trap->GetAttacksInFlight(), 0) << "an attack without a flight is never counted";
        EXPECT_FALSE(trap->IsAttacking());
    }
}

TEST_F(SokobanTrapTest, ATriggerCellEmptiedBeforeTheWalkEndsOnlyEndsTheTrigger) {
    TrapScene(false);
    // With the block gone the player itself can walk down into the field at (3, 2).
    hierarchy->DeleteObject(block);
    RunFrames(1);
    TakeLog();
    // The player steps into the field and back out: the trigger stays, its square is empty.
    Click(3, 2);
    WalkOut();
    // On the threatened square the trigger comes first, then the scare and the step back to (3,
    // 1). At the end of the walk the trigger's square is empty, so there is no "OnAttackBegin",
    // only the trigger's end.
    EXPECT_EQ(TakeLog(), (GameKitLog{"Trap OnTriggerBegin", "Trap OnScarePlayer", "Player OnEscape",
                                     "Player OnMoveEnd", "Trap OnTriggerEnd"}));
    EXPECT_EQ(At(player), Square(3, 1));
    // The same from a trigger by hand.
    trap->Trigger(Cell(3, 2));
    EXPECT_TRUE(trap->IsTriggered());
    EXPECT_EQ(trap->GetTriggerCell(), Cell(3, 2));
    TakeLog();
    trap->Attack();
    EXPECT_EQ(TakeLog(), GameKitLog{"Trap OnTriggerEnd"});
}

// The board visits its traps over a copy it keeps from one walk's end to the next: a trap it
// attacked with, or scared at an escape, must still go when it leaves the board.
TEST_F(SokobanTrapTest, ATrapVisitedAtAWalkEndOrAnEscapeIsNotKeptByTheBoard) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "an escape" : "a walk's end");
        Fresh({spark});
        TrapScene(false);
        // The block must outlive the attack, so that in the round with the walk's end only the
        // trap leaves the board.
        Set(block, "Is Immune", "1");
        TakeLog();
        if (escape) {
            hierarchy->DeleteObject(block);
            RunFrames(1);
            TakeLog();
        }
        Click(3, escape ? 2 : 1);
        WalkOut();
        const GameKitLog expected =
            escape ? GameKitLog{"Trap OnTriggerBegin", "Trap OnScarePlayer", "Player OnEscape", "Player OnMoveEnd",
                                "Trap OnTriggerEnd"}
                   : GameKitLog{"Trap OnTriggerBegin", "Player OnMoveEnd", "Trap OnAttackBegin", "Block OnAttacked",
                                "Trap OnAttackEnd", "Trap OnTriggerEnd"};
        EXPECT_EQ(TakeLog(), expected);
        // Deleting the trap and resetting the member gives up the two owners the test knows of. If
        // the board still held a shared pointer in its working copy, this weak pointer would not
        // expire.
        const std::weak_ptr<CSokobanTrap> left = trap;
        hierarchy->DeleteObject(trap);
        trap.reset();
        RunFrames(1);
        EXPECT_TRUE(left.expired());
        EXPECT_TRUE(board->GetTraps().empty());
        // The next walk's end runs with no trap to visit.
        Click(6, 0);
        WalkOut();
        EXPECT_EQ(TakeLog(), GameKitLog{"Player OnMoveEnd"});
    }
}

TEST_F(SokobanTrapTest, ABlockThatDoesNotMoveNeverTriggers) {
    TrapScene(false);
    block->SetMovable(false);
    board->MoveObjectToCoords(block, 3, 2);
    EXPECT_EQ(Cell(3, 2)->GetOccupant(), block);
    EXPECT_FALSE(trap->IsTriggered());
    block->SetMovable(true);
    // The block is already on this square. Moving it there again is enough to trigger the trap, so
    // the movable flag alone makes the difference to the first attempt.
    board->MoveObjectToCoords(block, 3, 2);
    EXPECT_TRUE(trap->IsTriggered());
}

TEST_F(SokobanTrapTest, TwoFlightsInTheAirHitOnceWhenTheLastLands) {
    TrapScene();
    Click(3, 1);
    WalkOut();
    ASSERT_EQ(trap->GetAttacksInFlight(), 1);
    // 32 frames are half of the 64-frame flight. The step to (2, 1) takes 0.1 s of turning and 0.1
    // s of walking, so the second walk ends while the first clone is still in the air.
    RunFrames(32);
    // A second walk ends while the first clone flies: the attack runs again.
    Click(2, 1);
    WalkOut();
    // The trigger is still set and the block still on its square, so the walk's end launches a
    // second clone and the counter goes up instead of starting again.
    EXPECT_EQ(trap->GetAttacksInFlight(), 2);
    EXPECT_EQ(Clones().size(), 2u);
    TakeLog();
    for (int frame = 0; frame < 200 && trap->GetAttacksInFlight() == 2; ++frame)
        RunFrames(1);
    EXPECT_EQ(trap->GetAttacksInFlight(), 1);
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "the first landing only removes its clone";
    EXPECT_TRUE(block->IsActiveOnBoard());
    for (int frame = 0; frame < 200 && trap->GetAttacksInFlight() == 1; ++frame)
        RunFrames(1);
    // The hit is bound to the counter reaching zero, so the two flights give a single "OnAttacked"
    // and one pair of end events.
    EXPECT_EQ(TakeLog(), (GameKitLog{"Block OnAttacked", "Block OnDeactivate", "Trap OnAttackEnd",
                                     "Trap OnTriggerEnd"}));
}

TEST_F(SokobanTrapTest, AStraySenderOfTheFlightEndNeitherLandsAnAttackNorRemovesAnything) {
    TrapScene();
    // The stranger is a child of the trap, just as a clone is. Being below the trap must therefore
    // not be enough to pass for one of its flights.
    auto stranger = Make<CParticleEffect2D>("Stranger", trap);
    const auto callFlightEnd = [&](const std::shared_ptr<CRttiClass>& sender) {
        SEventCallInfo info{sender};
        trap->OnAttactEffectFlightEnd(info);
    };
    // Before any attack: a stray call, then one naming a block.
    callFlightEnd(stranger);
    callFlightEnd(block);
    callFlightEnd(nullptr);
    // With no flight under way the counter must stay at 0 and not fall below it, or later landings
    // would be miscounted.
    EXPECT_EQ(trap->GetAttacksInFlight(), 0);
    Click(3, 1);
    WalkOut();
    ASSERT_EQ(trap->GetAttacksInFlight(), 1);
    TakeLog();
    // The same strays again, now with a real flight counted. Accepting one would bring the counter
    // to 0 and land the hit too early.
    callFlightEnd(stranger);
    callFlightEnd(spark);
    callFlightEnd(block);
    EXPECT_EQ(trap->GetAttacksInFlight(), 1);
    EXPECT_EQ(TakeLog(), GameKitLog{});
    // A few frames give a deletion time to take effect, should one have been requested for a
    // sender.
    RunFrames(3);
    EXPECT_TRUE(stranger->GetHierarchy()) << "an effect the trap did not make stays";
    EXPECT_TRUE(spark->GetHierarchy());
    EXPECT_TRUE(block->IsActiveOnBoard());
    RunFrames(64);
    EXPECT_FALSE(block->IsActiveOnBoard()) << "the real clone still lands";
    EXPECT_EQ(trap->GetAttacksInFlight(), 0);
}

TEST_F(SokobanTrapTest, AWalkIntoAThreatenedSquareIsCutTheTrapScaredAndThePlayerEscapes) {
    // The only way on crosses the trap's field.
    MakeBoard({"#   #", "## ##", "#####"});
    player = Piece<CSokobanPlayer>("Player", 1, 0);
    trap = Trap("Trap", 2, 2);
    RunFrames(1);
    ASSERT_TRUE(board->IsCellThreatened(Cell(2, 1)));
    ASSERT_FALSE(board->IsCellThreatened(Cell(2, 0)));
    // The longer field covers (2, 0) as well, so the planned walk cannot avoid it. The wait of one
    // frame lets the new layout take effect before the check.
    Set(trap, "Trap Layout", "X\\nX\\nO");
    RunFrames(1);
    ASSERT_TRUE(board->IsCellThreatened(Cell(2, 0)));
    Watch(player, {"OnMoveBegin", "OnEscape", "OnMoveEnd"});
    Watch(trap, {"OnScarePlayer", "OnTriggerBegin"});
    TakeLog();
    Click(3, 0);
    WalkOut();
    EXPECT_EQ(TakeLog(), (GameKitLog{"Player OnMoveBegin", "Trap OnTriggerBegin", "Trap OnScarePlayer",
                                     "Player OnEscape", "Player OnMoveEnd"}));
    EXPECT_EQ(At(player), Square(1, 0)) << "stepped in and back";
}

TEST_F(SokobanTrapTest, TheEscapeProbeMovesNothingAndTriggersNothing) {
    // A block two squares wide whose right half stands on the threatened square (2, 1), three
    // squares from the trap; beyond it a block that blocks nothing, in a second trap's field.
    MakeBoard({"      ", "      ", "      "});
    player = Piece<CSokobanPlayer>("Player", 0, 2);
    auto wide = Piece<CSokobanBlock>("Wide", 1, 1);
    Set(wide, "Object Layout", "OX");
    auto beyondBlock = Piece<CSokobanBlock>("Beyond", 3, 1);
    // A piece that does not block leaves the trap's line open, so (2, 1) counts as threatened
    // although something stands on (3, 1).
    Set(beyondBlock, "Is Blocker", "0");
    trap = Trap("Trap", 5, 1, "XXXO");
    auto watcher = Trap("Watcher", 3, 2, "X\\nO");
    RunFrames(1);
    ASSERT_EQ(Cell(2, 1)->GetOccupant(), wide);
    ASSERT_TRUE(board->IsCellThreatened(Cell(2, 1)));
    Watch(watcher, {"OnTriggerBegin"});
    Watch(trap, {"OnTriggerBegin"});
    TakeLog();
    // Pushed right, the wide block would cover (2, 1) and (3, 1). Its half on (3, 1) would then
    // stand between the trap at (5, 1) and the asked square. Pushed down, it would cover (1, 2)
    // and (2, 2) and leave row 1 open.
    EXPECT_TRUE(board->PushWouldMakeSafe(Cell(2, 1), 1, 0)) << "the pushed half would stand between";
    EXPECT_FALSE(board->PushWouldMakeSafe(Cell(2, 1), 0, 1)) << "pushed down, the line stays open";
    EXPECT_EQ(At(wide), Square(1, 1));
    EXPECT_EQ(At(beyondBlock), Square(3, 1));
    // Both squares of the wide block are checked, since a probe that really moved it and put it
    // back could restore the pivot but lose the other half.
    EXPECT_EQ(Cell(1, 1)->GetOccupant(), wide);
    EXPECT_EQ(Cell(2, 1)->GetOccupant(), wide);
    EXPECT_EQ(Cell(3, 1)->GetOccupant(), beyondBlock);
    EXPECT_EQ(Cell(2, 2)->GetOccupant(), nullptr);
    EXPECT_TRUE(board->IsCellThreatened(Cell(2, 1)));
    // Had the probe placed the block on (3, 1) for real, the watcher's field there would have been
    // triggered.
    EXPECT_FALSE(watcher->IsTriggered());
    EXPECT_FALSE(trap->IsTriggered());
    EXPECT_EQ(TakeLog(), GameKitLog{});
}

TEST_F(SokobanTrapTest, AnAttackSpeedOfZeroOrBelowBecomesSlowButPositiveAndAFlightThatCannotStartHitsAtOnce) {
    TrapScene();
    // "nan" needs its own case, because a test such as speed <= 0 is false for NaN and would let
    // it through.
    for (const char* speed : {"0", "-3", "nan"}) {
        Set(trap, "Attack Speed", speed);
        EXPECT_GT(trap->GetAttackSpeed(), 0.0f) << speed;
    }
    Set(trap, "Attack Speed", "2");
    EXPECT_FLOAT_EQ(trap->GetAttackSpeed(), 2.0f);

    // A loaded zero.
    {
        // Values read from a scene are checked apart from those set through a property, as the
        // limit has to hold for both.
        const auto loadedScene = MakeSecondHierarchy();
        ASSERT_TRUE(LoadSceneFixture(*loadedScene, "sokoban/trap_speed.kyvemap"));
        const auto loaded = FindFirstOf<CSokobanTrap>(loadedScene->GetRoot());
        ASSERT_TRUE(loaded);
        EXPECT_GT(loaded->GetAttackSpeed(), 0.0f);
    }

    // Squares of no size give a speed of 0 pixels a second: the hit comes now, nothing counts.
    Fresh({spark});
    TrapScene();
    board->SetWidth(0.0f);
    board->UpdateGeometry();
    // The block is placed by hand, since with squares of no width a walk is not what is being
    // tested.
    board->MoveObjectToCoords(block, 3, 2);
    ASSERT_TRUE(trap->IsTriggered());
    TakeLog();
    trap->Attack();
    // The complete sequence is in the log directly after the call, with no frame run in between.
    EXPECT_EQ(TakeLog(), (GameKitLog{"Trap OnAttackBegin", "Block OnAttacked", "Block OnDeactivate",
                                     "Trap OnAttackEnd", "Trap OnTriggerEnd"}));
    EXPECT_EQ(trap->GetAttacksInFlight(), 0);
    EXPECT_FALSE(trap->IsTriggered());
    RunFrames(1);
    EXPECT_TRUE(Clones().empty());
}

TEST_F(SokobanTrapTest, ADragTowardTheFieldStopsTheBlockOnTheFirstThreatenedSquare) {
    MakeBoard({"      ", "      ", "      "});
    player = Piece<CSokobanPlayer>("Player", 0, 1);
    block = Piece<CSokobanBlock>("Block", 1, 1);
    trap = Trap("Trap", 4, 2, "X\\nO");
    RunFrames(1);
    ASSERT_TRUE(board->IsCellThreatened(Cell(4, 1)));
    // A full push would bring the block to (5, 1). The field square (4, 1) lies on the way, so the
    // path stops with the player on (3, 1) and the block in front of it on (4, 1).
    Drag({1, 1}, {5, 1});
    EXPECT_EQ(PathSquares(), (std::vector<Square>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
    WalkOut();
    EXPECT_EQ(At(block), Square(4, 1));
    EXPECT_EQ(At(player), Square(3, 1));
}

// The minigame.

class SokobanMinigameTest : public SokobanPlayKit {
protected:
    void MakeGame() {
        game = Make<CSokobanMinigame>("Game");
        // The first board sits one level deeper than the second, which hangs directly below the
        // game. A search level by level would find the wrong one, while a search depth first goes
        // into the holder first.
        auto holder = Make<CGroup>("Holder", game);
        MakeBoard({".  "}, holder);
        player = Piece<CSokobanPlayer>("Player", 2, 0);
        block = Piece<CSokobanBlock>("Block", 1, 0);
        Make<CSokobanBoard>("Second board", game);
        Watch(board, {"OnReset", "OnSolved"});
        for (const char* event : {"OnStart", "OnFinished"})
            LogEvent(game, event)->label = std::string("Game ") + event;
    }
    // Reading the events also empties the log. Lines without " On" are dropped, so other entries a
    // minigame may write do not disturb the comparisons.
    GameKitLog Events() {
        GameKitLog events;
        for (const std::string& line : TakeLog())
            if (line.find(" On") != std::string::npos)
                events.push_back(line);
        return events;
    }

    std::shared_ptr<CSokobanMinigame> game;
    std::shared_ptr<CSokobanPlayer> player;
    std::shared_ptr<CSokobanBlock> block;
};

TEST_F(SokobanMinigameTest, CreateHiddenHidesAtSetUpAndShowWhileStartingShowsAtTheStart) {
    MakeGame();
    Set(game, "Create hidden", "1");
    Set(game, "Show while starting", "1");
    // Setting up alone must hide the game. It becomes visible only with BuildBoard, so the two
    // steps are called separately here.
    game->InitMinigame();
    EXPECT_FALSE(game->IsVisibleLocal());
    EXPECT_EQ(game->GetBoard(), board) << "the first board depth first";
    game->BuildBoard();
    EXPECT_TRUE(game->IsVisibleLocal());
    // Without "Show while starting" the start leaves it hidden.
    auto other = Make<CSokobanMinigame>("Other");
    Make<CSokobanBoard>("Board", other);
    Set(other, "Create hidden", "1");
    other->Start();
    EXPECT_FALSE(other->IsVisibleLocal());
    // Without a board "Create hidden" does nothing, and nothing else fails.
    auto empty = Make<CSokobanMinigame>("Empty");
    Set(empty, "Create hidden", "1");
    // Start, Reset and Skip are run one after the other on a minigame without a board, and the
    // skip must still finish it.
    empty->Start();
    EXPECT_TRUE(empty->IsVisibleLocal());
    empty->Reset();
    empty->Skip();
    EXPECT_TRUE(empty->IsFinished());
}

TEST_F(SokobanMinigameTest, EveryStartPutsTheBoardBackWithOnReset) {
    MakeGame();
    RunFrames(1);
    game->Start();
    ASSERT_TRUE(game->IsActive());
    // The board is put back before the game reports its start, and this holds for the first start
    // too, when no piece has moved yet.
    EXPECT_EQ(Events(), (GameKitLog{"Board OnReset", "Game OnStart"}));
    Click(1, 0);
    WalkOut();
    ASSERT_EQ(At(block), Square(0, 0));
    EXPECT_EQ(Events(), GameKitLog{"Board OnSolved"});
    // The solved board is left as it is by the deactivation. The second start has to bring back
    // the pieces and clear the solved state.
    game->Deactivate();
    game->Start();
    EXPECT_EQ(At(block), Square(1, 0));
    EXPECT_EQ(At(player), Square(2, 0));
    EXPECT_FALSE(board->IsSolved());
    EXPECT_EQ(Events(), (GameKitLog{"Board OnReset", "Game OnStart"}));
    game->Reset();
    EXPECT_EQ(Events(), GameKitLog{"Board OnReset"});
}

TEST_F(SokobanMinigameTest, ASkipLocksAnUnsolvedBoardWherePiecesStandAndFiresNoOnSolved) {
    MakeGame();
    RunFrames(1);
    game->Start();
    // The first click is on the player's own square and plans nothing, so the click on the block
    // still starts a walk. That push solves the board.
    Click(2, 0);
    Click(1, 0);
    ASSERT_TRUE(board->IsWalking());
    WalkOut();
    // The solved game is deleted with its board and built again, because the skip has to be tried
    // on an unsolved one.
    Fresh({game});
    MakeGame();
    RunFrames(1);
    game->Start();
    // The player is moved to the square it already has, so the positions checked after the skip
    // are still the initial ones.
    board->MoveObjectToCoords(player, 2, 0);
    TakeLog();
    game->Skip();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(board->IsSkipped());
    EXPECT_EQ(At(block), Square(1, 0));
    EXPECT_EQ(At(player), Square(2, 0));
    const GameKitLog events = Events();
    // Only "OnSolved" is counted, so the other events a skip may bring do not matter here.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Board OnSolved"), 0);
    Click(1, 0);
    EXPECT_FALSE(board->IsWalking());
}

TEST_F(SokobanMinigameTest, OnlyAnEditorListenerGivesABoardDebugShapes) {
    MakeGame();
    EXPECT_EQ(board->GetDebugShapes(), nullptr);
    // The listener flag is set before the new board is made, and that board is the one asked for
    // its shapes.
    core.editorModeListeners = true;
    auto watched = Make<CSokobanBoard>("Watched");
    const std::shared_ptr<CDebugShapes> shapes = watched->GetDebugShapes();
    ASSERT_TRUE(shapes);
    EXPECT_EQ(shapes->GetBoard(), watched);
    EXPECT_EQ(shapes->GetSelf(), shapes);
    EXPECT_TRUE(shapes->showGrid && shapes->showPieces && shapes->showWalk);
    // The entries checked are the first, one step left, and the last, one step down, as y grows
    // downwards.
    ASSERT_EQ(shapes->directions.size(), 4u);
    EXPECT_FLOAT_EQ(shapes->directions[0].x, -1.0f);
    EXPECT_FLOAT_EQ(shapes->directions[3].y, 1.0f);
}

} // namespace
} // namespace Velto::Test
