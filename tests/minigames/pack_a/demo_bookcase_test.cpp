// The Extras' bookcase played by SDL input: the scrambled shelves are read, a breadth-first
// search over the at most 720 arrangements finds the shortest way home, and the books are
// clicked in that order, each sliding into the gap beside it; the key book has slid into line
// first. The shelves finish, the saved game keeps the cells, and the ordered shelves are a
// golden. A second run in the mouse-to-touch mode drags the books instead.
#include <gtest/gtest.h>

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "input/input.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_a/book_case_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <array>
#include <cmath>
#include <map>
#include <queue>
#include <string>

namespace Velto::Test {
namespace {

// The first page's tile at (544, 288).
constexpr int kBookcaseTileX = 132 + 544 + 48, kBookcaseTileY = 60 + 288 + 36;
// Handed to the input by OnPuzzlesPage in the touch run only; Play then asserts through
// IsTouchMode that the board has taken it up.
constexpr std::int32_t kMouseToTouchMode = 0x12;
// Books 80 x 120, three columns 100 apart, two shelves 180 apart, from (362, 180).
constexpr float kShelfX = 362.0f, kShelfY = 180.0f;

// A board as six cells, row by row: the book's number (1 to 5), 0 for the gap.
using Board = std::array<int, 6>;

// Reads the live shelves into a plain Board, searches that copy for the moves home, then carries
// them out on the real books with the mouse. The search knows nothing of the game's own solution,
// so a board that scrambles into an unreachable arrangement or refuses a legal move fails here.
class BookcasePlayTest : public PuzzleGame {
protected:
    // Leaves the mouse mode alone in a click run. If the core or the input is missing the mode
    // stays unset too, and the IsTouchMode assertion in Play reports it.
    void OnPuzzlesPage() override {
        if (!touch_)
            return;
        if (IKyve* core = GetEngineCore())
            if (const std::shared_ptr<IInput> input = core->GetInput())
                input->SetSimulationMode(kMouseToTouchMode);
    }
    bool Open(bool touch) {
        // Stored before OpenPuzzle, because the OnPuzzlesPage hook reads it while the puzzle is
        // being opened.
        touch_ = touch;
        return OpenPuzzle("PZ_Bookcase", kBookcaseTileX, kBookcaseTileY, "Scene.Bookcase");
    }
    std::shared_ptr<CBookCaseMinigame> Game() const { return DynamicCast<CBookCaseMinigame>(Minigame()); }
    // No piece gives 0, the gap. The key book has no digit in its name and is given 5; any other
    // name must end in its digit, so "Book 3" gives '3' - '0' = 3.
    static int NumberOf(const std::shared_ptr<CMinigameObject>& piece) {
        if (!piece)
            return 0;
        return piece->GetName() == "Key book" ? 5 : piece->GetName().back() - '0';
    }
    // Takes the books from the grid's cells, not from their positions on screen, so a book still
    // sliding already counts in the cell it is heading for. Row 1, column 2 lands at index 1 * 3 +
    // 2 = 5. The puzzle must be open, as Game() is used unchecked.
    Board Read() const {
        Board board{};
        const auto& grid = Game()->GetGrid();
        for (std::size_t r = 0; r < 2; ++r)
            for (std::size_t c = 0; c < 3; ++c)
                board[r * 3 + c] = NumberOf(grid[r][c]->GetPiece());
        return board;
    }
    // The books to move, in order, from the board to the solution.
    static std::vector<int> Solve(const Board& start) {
        const Board goal{1, 2, 3, 4, 5, 0};
        // For each board reached, the board before it and the number of the book moved between
        // them. It also serves as the visited set. The start points to itself with book 0, which
        // never becomes a move because the walk back stops at the start.
        std::map<Board, std::pair<Board, int>> from;
        std::queue<Board> open;
        open.push(start);
        from[start] = {start, 0};
        while (!open.empty()) {
            const Board board = open.front();
            open.pop();
            if (board == goal)
                break;
            const int gap = static_cast<int>(std::find(board.begin(), board.end(), 0) - board.begin());
            const int gr = gap / 3, gc = gap % 3;
            // Moving the gap one cell is the same as sliding that neighbour into it. Row and
            // column are checked apart, since index 2 + 1 = 3 would otherwise wrap from the end of
            // the upper shelf to the start of the lower one. With the gap at index 5 only the
            // books at 4 and 2 can move.
            for (const auto& [dr, dc] : {std::pair{0, 1}, std::pair{0, -1}, std::pair{1, 0}, std::pair{-1, 0}}) {
                const int r = gr + dr, c = gc + dc;
                if (r < 0 || r > 1 || c < 0 || c > 2)
                    continue;
                Board next = board;
                std::swap(next[static_cast<std::size_t>(gap)], next[static_cast<std::size_t>(r * 3 + c)]);
                // The queue hands out boards in order of distance, so the first way to a board is
                // a shortest one and must not be overwritten by a later one.
                if (from.count(next) == 0) {
                    from[next] = {board, board[static_cast<std::size_t>(r * 3 + c)]};
                    open.push(next);
                }
            }
        }
        std::vector<int> moves;
        // Slides reach only half of the 720 arrangements; from the other half the queue runs dry
        // without meeting the goal. The empty result also stands for a start that is already
        // solved, which is why Play rules that out before it searches.
        if (from.count(goal) == 0)
            return moves;
        // Walks back from the goal, putting each book in front, so the list reads from the first
        // move to the last.
        for (Board at = goal; at != start; at = from[at].first)
            moves.insert(moves.begin(), from[at].second);
        return moves;
    }
    std::shared_ptr<CMinigameObject> Book(int number) const {
        return Find<CMinigameObject>(number == 5 ? "Scene.Bookcase.Key book"
                                                 : "Scene.Bookcase.Book " + std::to_string(number));
    }
    bool AllAtRest() const {
        for (const auto& row : Game()->GetGrid())
            for (const auto& block : row)
                if (block->IsMoving())
                    return false;
        return true;
    }
    // The middle of an 80 x 120 book in its own coordinates, taken to the screen and rounded to
    // whole pixels. It is the place of this moment, so callers let a slide end before asking.
    static std::array<int, 2> Centre(const std::shared_ptr<CMinigameObject>& book) {
        const vec2 centre = book->LocalToWorld({40.0f, 60.0f}, true);
        return {static_cast<int>(std::lround(centre.x)), static_cast<int>(std::lround(centre.y))};
    }
    // The gap's side of the book, as a drag of 60 pixels over a few frames.
    void DragTowardTheGap(const std::shared_ptr<CMinigameObject>& book) {
        const auto& grid = Game()->GetGrid();
        std::int32_t r = -1, c = -1;
        ASSERT_TRUE(Game()->FindBlock(book, r, c));
        int dx = 0, dy = 0;
        // The bounds are tested before the casts, where -1 would become a huge index. With one gap
        // at most one neighbour matches: a book at row 0, column 2 over a gap at row 1, column 2
        // gives dx = 0, dy = 1, a drag straight down.
        for (const auto& [tr, tc] : {std::pair{r, c + 1}, std::pair{r, c - 1}, std::pair{r + 1, c}, std::pair{r - 1, c}})
            if (tr >= 0 && tr < 2 && tc >= 0 && tc < 3 && grid[static_cast<std::size_t>(tr)][static_cast<std::size_t>(tc)]->IsEmpty()) {
                dx = tc - c;
                dy = tr - r;
            }
        ASSERT_TRUE(dx != 0 || dy != 0);
        const auto from = Centre(book);
        // The pull of 60 pixels stops short of the next cell, 100 away sideways or 180 up or down,
        // so the board has to carry the book the rest of the way.
        Button(from[0], from[1], true);
        for (int step = 1; step <= 6; ++step)
            MoveTo(from[0] + dx * step * 10, from[1] + dy * step * 10);
        Button(from[0] + dx * 60, from[1] + dy * 60, false);
    }
    void Play(bool touch) {
        const auto game = Game();
        ASSERT_TRUE(game);
        ASSERT_EQ(game->IsTouchMode(), touch);
        // The key book starts out of line and slides in by itself; clicks are aimed only once it
        // has stopped.
        ASSERT_TRUE(FramesUntil([&] { return AllAtRest(); }, 200)) << "the key book's slide";
        const auto key = Book(5);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->GetPosition().y, 180.0f) << "in line with its shelf";
        const Board start = Read();
        ASSERT_NE(start, (Board{1, 2, 3, 4, 5, 0})) << "scrambled";
        const std::vector<int> moves = Solve(start);
        ASSERT_FALSE(moves.empty()) << "reachable";
        for (const int number : moves) {
            SCOPED_TRACE(number);
            const auto book = Book(number);
            ASSERT_TRUE(book);
            // The grid changes as soon as a move is accepted, before the slide ends. Comparing
            // right after the input pins a missed click or drag on this very book, and the wait
            // that follows gives the next book a resting place to be aimed at.
            const Board before = Read();
            if (touch) {
                DragTowardTheGap(book);
            } else {
                const auto at = Centre(book);
                Click(at[0], at[1]);
            }
            ASSERT_NE(Read(), before) << "the book moved";
            ASSERT_TRUE(FramesUntil([&] { return AllAtRest(); }, 60));
        }
        ASSERT_TRUE(FramesUntil([&] { return game->IsFinished(); }, 10));
        EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
        for (int number = 1; number <= 5; ++number) {
            const auto book = Book(number);
            // Positions are relative to the bookcase, not the screen: book 3 belongs at (200, 0),
            // book 5 at (100, 180).
            const vec2 home{100.0f * static_cast<float>((number - 1) % 3), number <= 3 ? 0.0f : 180.0f};
            EXPECT_FLOAT_EQ(book->GetPosition().x, home.x) << number;
            EXPECT_FLOAT_EQ(book->GetPosition().y, home.y) << number;
            EXPECT_TRUE(book->IsNoInput()) << number;
        }
    }
    // Splits 0xRRGGBB into its channels and allows each a difference of 6: 0xB23A3A expects about
    // 178, 58, 58.
    void ExpectColourAt(int x, int y, int rgb) {
        const std::array<int, 3> pixel = PixelAt(x, y);
        EXPECT_NEAR(pixel[0], (rgb >> 16) & 0xFF, 6) << x << "," << y;
        EXPECT_NEAR(pixel[1], (rgb >> 8) & 0xFF, 6) << x << "," << y;
        EXPECT_NEAR(pixel[2], rgb & 0xFF, 6) << x << "," << y;
    }

private:
    bool touch_ = false;
};

TEST_F(BookcasePlayTest, ClicksInTheSearchedOrderPutTheBooksBackAndTheSaveKeepsThem) {
    if (!Open(false))
        return;
    Play(false);
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("bookcase_solved");
    // Worked out apart from the renderer: the red spine's middle band left of its emblem at
    // (362 + 15, 180 + 60), the key book's gold band at (362 + 100 + 40, 180 + 180 + 20).
    ExpectColourAt(static_cast<int>(kShelfX) + 15, static_cast<int>(kShelfY) + 60, 0xB23A3A);
    ExpectColourAt(static_cast<int>(kShelfX) + 140, static_cast<int>(kShelfY) + 200, 0xE8C46A);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Game();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    for (int number = 1; number <= 5; ++number) {
        const auto book = Book(number);
        ASSERT_TRUE(book);
        std::int32_t x = -1, y = -1;
        // The saved x is the shelf and y the column, the reverse of screen axes: book 4 is saved
        // as x = 1, y = 0.
        book->GetSavedIndex(x, y);
        EXPECT_EQ(x, number <= 3 ? 0 : 1) << number;
        EXPECT_EQ(y, (number - 1) % 3) << number;
    }
    EXPECT_TRUE(Log().empty()) << "a finished bookcase is not started again";
}

// Closed one frame after a click, while the book slides: the saved game has every book in a
// cell, the slid one in the gap it was sliding to, and the shelves still play home.
TEST_F(BookcasePlayTest, AGameClosedWhileABookSlidesReloadsEveryBookInItsCellAndStaysSolvable) {
    if (!Open(false))
        return;
    ASSERT_TRUE(Game());
    ASSERT_TRUE(FramesUntil([&] { return AllAtRest(); }, 200)) << "the key book's slide";
    const std::vector<int> first = Solve(Read());
    ASSERT_FALSE(first.empty());
    const auto at = Centre(Book(first.front()));
    Click(at[0], at[1]);
    // Makes sure the save really falls inside a slide; with the book already at rest the test
    // would prove nothing.
    ASSERT_FALSE(AllAtRest()) << "closed while the book slides";
    const Board moved = Read();

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto game = Game();
    ASSERT_TRUE(game);
    ASSERT_TRUE(FramesUntil([&] { return AllAtRest(); }, 200));
    EXPECT_EQ(Read(), moved) << "each book in the cell it was sliding to";
    const auto& grid = game->GetGrid();
    for (std::size_t r = 0; r < 2; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            if (const auto book = grid[r][c]->GetPiece()) {
                SCOPED_TRACE(book->GetName());
                // The reload must leave no book halfway: each stands exactly at its cell's 100 by
                // 180 spacing. The gap has no piece and is passed over.
                EXPECT_FLOAT_EQ(book->GetPosition().x, 100.0f * static_cast<float>(c));
                EXPECT_FLOAT_EQ(book->GetPosition().y, 180.0f * static_cast<float>(r));
            }

    // Searched afresh from the restored board, so the moves fit what the saved game brought back.
    const std::vector<int> rest = Solve(Read());
    ASSERT_FALSE(rest.empty()) << "still solvable";
    for (const int number : rest) {
        SCOPED_TRACE(number);
        const Board before = Read();
        const auto centre = Centre(Book(number));
        Click(centre[0], centre[1]);
        ASSERT_NE(Read(), before) << "the book moved";
        ASSERT_TRUE(FramesUntil([&] { return AllAtRest(); }, 60));
    }
    ASSERT_TRUE(FramesUntil([&] { return game->IsFinished(); }, 10));
    for (int number = 1; number <= 5; ++number) {
        const auto book = Book(number);
        EXPECT_FLOAT_EQ(book->GetPosition().x, 100.0f * static_cast<float>((number - 1) % 3)) << number;
        EXPECT_FLOAT_EQ(book->GetPosition().y, number <= 3 ? 0.0f : 180.0f) << number;
        EXPECT_TRUE(book->IsNoInput()) << number;
    }
}

TEST_F(BookcasePlayTest, DragsInTheTouchModeSolveTheSameShelves) {
    if (!Open(true))
        return;
    Play(true);
}

TEST_F(BookcasePlayTest, TheSkipSlidesTheBooksHomeAndFinishes) {
    if (!Open(false))
        return;
    const auto game = Game();
    ASSERT_TRUE(game);
    ASSERT_TRUE(Skip());
    // The books travel home after the skip, so the finish is waited for over up to 120 frames, not
    // expected at once.
    ASSERT_TRUE(FramesUntil([&] { return game->IsFinished(); }, 120));
    for (int number = 1; number <= 5; ++number) {
        const auto book = Book(number);
        const vec2 home{100.0f * static_cast<float>((number - 1) % 3), number <= 3 ? 0.0f : 180.0f};
        EXPECT_NEAR(book->GetPosition().x, home.x, 1e-3f) << number;
        EXPECT_NEAR(book->GetPosition().y, home.y, 1e-3f) << number;
    }
}

} // namespace
} // namespace Velto::Test
