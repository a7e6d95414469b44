// The Extras' catch the prey played by SDL input. The test reads the dealt board, finds a
// trapping sequence with a small search of its own (its own model of the prey's shortest way
// out), clicks it, then fills the pocket until the prey is caught; the caught prey is a
// golden and the saved game keeps every block. A losing run lets the prey out: the caption
// shows and a new board is dealt. A skip mid-turn finishes the pending turn first.
#include <gtest/gtest.h>

#include "minigames/pack_a/catch_prey_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

// The third tile of the Extras' second page: the page at (132, 60), tiles 96 x 72.
constexpr int kCatchTileX = 132 + 288 + 48, kCatchTileY = 60 + 160 + 36;
constexpr int kSide = 7;

using Cell = std::pair<int, int>;

// The board as the test sees it, and the prey's rule as the puzzle states it: the first
// border block met by a breadth-first search, directions in the fixed order, decides.
struct Model {
    std::set<Cell> locked;
    Cell prey{-1, -1};

    static std::vector<Cell> Around(Cell cell) {
        const int odd = cell.second % 2;
        const int c = cell.first, r = cell.second;
        return {{c - 1 + odd, r - 1}, {c + odd, r - 1}, {c + 1, r}, {c + odd, r + 1}, {c - 1 + odd, r + 1}, {c - 1, r}};
    }
    static bool Inside(Cell cell) { return cell.first >= 0 && cell.second >= 0 && cell.first < kSide && cell.second < kSide; }
    static bool Border(Cell cell) {
        return cell.first == 0 || cell.second == 0 || cell.first == kSide - 1 || cell.second == kSide - 1;
    }
    bool Free(Cell cell) const { return Inside(cell) && !locked.count(cell) && cell != prey; }
    // The prey's next block while a way out exists; empty when it is walled in.
    std::optional<Cell> Step() const {
        std::set<Cell> seen{prey};
        std::map<Cell, Cell> from;
        std::deque<Cell> queue{prey};
        while (!queue.empty()) {
            const Cell current = queue.front();
            queue.pop_front();
            for (const Cell& next : Around(current)) {
                if (!Free(next) || seen.count(next))
                    continue;
                seen.insert(next);
                from[next] = current;
                queue.push_back(next);
                if (Border(next)) {
                    Cell walk = next;
                    while (from[walk] != prey)
                        walk = from[walk];
                    return walk;
                }
            }
        }
        return std::nullopt;
    }
    // Clicks, at most depth of them, after which the prey has no way out.
    std::optional<std::vector<Cell>> Trap(int depth) const {
        if (depth == 0)
            return std::nullopt;
        std::set<Cell> near;
        for (const Cell& a : Around(prey))
            for (const Cell& b : Around(a))
                for (const Cell& c : {a, b})
                    if (Free(c))
                        near.insert(c);
        for (const Cell& click : near) {
            Model next = *this;
            next.locked.insert(click);
            const std::optional<Cell> step = next.Step();
            if (!step)
                return std::vector<Cell>{click};
            if (Border(*step))
                continue;
            next.prey = *step;
            if (std::optional<std::vector<Cell>> rest = next.Trap(depth - 1)) {
                rest->insert(rest->begin(), click);
                return rest;
            }
        }
        return std::nullopt;
    }
};

class CatchPreyPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_CatchPrey", kCatchTileX, kCatchTileY, "Scene.Catch", 2); }
    std::shared_ptr<CCatchPreyMinigame> Board() const { return DynamicCast<CCatchPreyMinigame>(Minigame()); }
    // By path: a finished board loaded from a save is not indexed again.
    std::shared_ptr<CCatchPreyBlock> Block(int c, int r) const {
        return Find<CCatchPreyBlock>("Scene.Catch.CatchElements.Element_" + std::to_string(c) + "_" + std::to_string(r));
    }
    Model Read() const {
        Model model;
        for (int c = 0; c < kSide; ++c)
            for (int r = 0; r < kSide; ++r) {
                const auto block = Block(c, r);
                if (block && block->GetBlockType() == CCatchPreyBlock::kLocked)
                    model.locked.insert({c, r});
                if (block && block->GetBlockType() == CCatchPreyBlock::kPrey)
                    model.prey = {c, r};
            }
        return model;
    }
    std::string Types() const {
        std::string text;
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c) {
                const auto block = Block(c, r);
                text += block ? static_cast<char>('0' + block->GetBlockType()) : '?';
            }
        return text;
    }
    // A block's position is its top left corner on the screen; the pivot only centres turns.
    std::array<int, 2> Centre(Cell cell) const {
        const auto block = Block(cell.first, cell.second);
        const vec2 at = block->GetPositionAbsolute();
        return {static_cast<int>(at.x + block->GetWidth() / 2.0f), static_cast<int>(at.y + block->GetHeight() / 2.0f)};
    }
    // One turn: the click, the ring's pulse, the prey's step.
    void Turn(Cell cell) {
        const auto [x, y] = Centre(cell);
        Click(x, y);
        const auto board = Board();
        EXPECT_TRUE(board->GetSelection() || board->IsFinished()) << "the click was taken";
        EXPECT_TRUE(FramesUntil([&] { return !board->GetSelection(); }, 60));
        Frames(1);
    }
};

TEST_F(CatchPreyPlayTest, ASearchedSequenceTrapsThePreyAndTheSavedGameKeepsEveryBlock) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    Model model = Read();
    ASSERT_EQ(model.prey, (Cell{3, 3}));
    ASSERT_EQ(model.locked.size(), 4u);
    const std::optional<std::vector<Cell>> trap = model.Trap(4);
    ASSERT_TRUE(trap) << "the dealt board has no trap within four clicks";
    for (const Cell& click : *trap) {
        model.locked.insert(click);
        const std::optional<Cell> step = model.Step();
        Turn(click);
        if (step) {
            model.prey = *step;
            EXPECT_EQ(Read().prey, model.prey) << "the prey went where the rule says";
        }
    }
    // Walled in: lock the prey's free neighbours until it has none.
    for (int turn = 0; turn < kSide * kSide && !board->IsFinished(); ++turn) {
        const Model now = Read();
        ASSERT_FALSE(now.Step()) << "the prey found a way out";
        std::optional<Cell> free;
        for (const Cell& next : Model::Around(now.prey))
            if (!free && now.Free(next))
                free = next;
        ASSERT_TRUE(free);
        Turn(*free);
    }
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("catch_prey_caught");
    // The prey's red disc and a locked block's dark green, worked out apart from the
    // renderer: "#E07A5F" and "#344E41" at the blocks' centres.
    const Model caught = Read();
    const auto [px, py] = Centre(caught.prey);
    ExpectColour(PixelAt(px, py), 0xE07A5F, 8);
    const auto [lx, ly] = Centre(*caught.locked.begin());
    ExpectColour(PixelAt(lx, ly), 0x344E41, 8);
    const std::string types = Types();

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Types(), types);
    EXPECT_TRUE(Log().empty());
    ExpectFrame("catch_prey_caught");
}

TEST_F(CatchPreyPlayTest, ThePreyOutrunsFarClicksTheCaptionShowsAndANewBoardIsDealt) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const std::string start = Types();
    // Corners far from the prey's way: three steps bring it to the edge.
    int turns = 0;
    for (const Cell& corner : {Cell{0, 6}, Cell{6, 6}, Cell{0, 0}, Cell{6, 0}}) {
        Model now = Read();
        if (!Model::Inside(now.prey) || Model::Border(now.prey) || !now.Free(corner))
            break;
        Turn(corner);
        ++turns;
        if (Shown("Scene.Game over"))
            break;
    }
    EXPECT_EQ(turns, 3);
    ASSERT_TRUE(Shown("Scene.Game over"));
    EXPECT_TRUE(Model::Border(Read().prey));
    // Clicks wait while the caption shows.
    const auto [x, y] = Centre({3, 5});
    Click(x, y);
    Frames(2);
    EXPECT_FALSE(board->GetSelection());
    EXPECT_TRUE(FramesUntil([&] { return !Shown("Scene.Game over"); }, 120));
    Frames(1);
    const Model dealt = Read();
    EXPECT_EQ(dealt.prey, (Cell{3, 3}));
    EXPECT_LE(dealt.locked.size(), 4u);
    EXPECT_NE(Types(), start) << "the corners' locks are gone";
    EXPECT_FALSE(board->IsFinished());
    EXPECT_TRUE(board->IsActive());
}

TEST_F(CatchPreyPlayTest, ASkipMidTurnLocksTheClickedBlockMovesThePreyAndFinishes) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    // The skip button takes input only after the skip time.
    Frames(kSkipWaitFrames);
    Model model = Read();
    model.locked.insert({0, 6});
    const std::optional<Cell> step = model.Step();
    ASSERT_TRUE(step);
    const auto [x, y] = Centre({0, 6});
    Click(x, y);
    ASSERT_TRUE(board->GetSelection());
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(board->GetBlock(0, 6)->GetBlockType(), CCatchPreyBlock::kLocked);
    EXPECT_EQ(Read().prey, *step);
    for (int d = 0; d < 6; ++d)
        if (const auto next = board->GetNeighbour(board->GetPrey(), d))
            EXPECT_EQ(next->GetTextureName(), "catch_locked.png") << d;
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
