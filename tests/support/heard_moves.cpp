/*
 * Plays a row's move on each tile of a page through the fixture's own input calls and checks the
 * audio peak around it. HearEveryBoardOfThePage starts the game, pairs tiles with rows by node
 * name and hands each opened board to ExpectHeard, which wraps the fixture in an Input and calls
 * the row's function. Drag and DragRound are built on the virtual calls alone, so they work with
 * another MoveInput too.
 */
#include "support/heard_moves.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "widgets/widget.h"

namespace Velto::Test {

class HeardMovesTest::Input : public MoveInput {
public:
    explicit Input(HeardMovesTest& game) : game_(game) {}
    void Click(int x, int y) override { game_.Click(x, y); }
    void RightClick(int x, int y) override { game_.RightClick(x, y); }
    void Press(int x, int y) override { game_.Button(x, y, true); }
    void Release(int x, int y) override { game_.Button(x, y, false); }
    void MoveTo(int x, int y) override { game_.MoveTo(x, y); }
    void Key(int virtualKey) override { game_.Key(virtualKey); }
    void Frames(int count) override { game_.Frames(count); }
    std::array<int, 2> Centre(const std::string& path) override {
        const auto widget = game_.Find<CWidget>(path);
        EXPECT_TRUE(widget) << "no widget at " << path;
        if (!widget)
            return {0, 0};
        const vec2 at = widget->GetPositionAbsolute();
        return {static_cast<int>(std::lround(at.x + widget->GetWidth() / 2)),
                static_cast<int>(std::lround(at.y + widget->GetHeight() / 2))};
    }

private:
    HeardMovesTest& game_;
};

void MoveInput::Drag(int fromX, int fromY, int toX, int toY, int steps) {
    MoveTo(fromX, fromY);
    Press(fromX, fromY);
    // Multiplying before the integer division keeps the last step exact: from 0 to 100 in 12 steps
    // the pointer goes to 8, 16, 25 and so on, and step 12 lands on 100. With zero steps the
    // button goes straight from press to release.
    for (int step = 1; step <= steps; ++step)
        MoveTo(fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
    Release(toX, toY);
}

void MoveInput::DragRound(float cx, float cy, float pressed, float radius, float angle, float turn, float maxStep) {
    const auto at = [&](float r, float a) {
        return std::array<int, 2>{static_cast<int>(std::lround(cx + r * std::cos(a))),
                                  static_cast<int>(std::lround(cy + r * std::sin(a)))};
    };
    std::array<int, 2> point = at(pressed, angle);
    MoveTo(point[0], point[1]);
    Press(point[0], point[1]);
    // Pressed at 40 with a radius of 30, the pointer visits 36 and 32 and stops, as 28 would be
    // inside the circle; the turn then starts from radius 30.
    for (float r = pressed - 4.0f; r >= radius; r -= 4.0f) {
        point = at(r, angle);
        MoveTo(point[0], point[1]);
    }
    // Rounding up keeps each step within maxStep: a turn of 0.12 at 0.05 gives 2.4, so 3 steps of
    // 0.04. The sign of the turn is dropped for the count but kept in the angle, so a negative
    // turn goes the other way.
    const int steps = static_cast<int>(std::ceil(std::fabs(turn) / maxStep));
    for (int i = 1; i <= steps; ++i) {
        point = at(radius, angle + turn * static_cast<float>(i) / static_cast<float>(steps));
        MoveTo(point[0], point[1]);
    }
    Release(point[0], point[1]);
}

void HeardMovesTest::ExpectHeard(const BoardMove& row) {
    Hush();
    audioPeak_ = 0;
    Frames(10);
    EXPECT_EQ(audioPeak_, 0) << "heard before any move";
    // The silence check does not end the function, so the peak is cleared again; otherwise a sound
    // from before the move would pass as the move's own.
    audioPeak_ = 0;
    Input input(*this);
    row.move(input);
    EXPECT_TRUE(FramesUntil([&] { return audioPeak_ > 0; }, 40)) << "the move is not heard";
}

void HeardMovesTest::HearEveryBoardOfThePage(int page, std::span<const BoardMove> moves) {
    FixEngineRandSeed(kSeed);
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheExtras());
    std::vector<Tile> tiles = TilesOfThePages();
    std::erase_if(tiles, [&](const Tile& tile) { return tile.page != page; });
    ASSERT_FALSE(tiles.empty()) << "page " << page << " holds no tile";
    for (const BoardMove& row : moves)
        EXPECT_TRUE(std::any_of(tiles.begin(), tiles.end(), [&](const Tile& tile) { return tile.node == row.node; }))
            << row.node << " has a move but no tile on page " << page;
    for (const Tile& tile : tiles) {
        SCOPED_TRACE(tile.name + " (" + tile.node + ")");
        const auto row = std::find_if(moves.begin(), moves.end(),
                                      [&](const BoardMove& move) { return tile.node == move.node; });
        if (row == moves.end()) {
            // A tile without a row is a failure that lets the loop go on, whereas a failed ASSERT
            // below ends the whole page, since the next tile could not be reached reliably.
            ADD_FAILURE() << "no move of the board in the page's table";
            continue;
        }
        ASSERT_TRUE(ShowPage(page));
        ASSERT_EQ(OpenTile(tile.x, tile.y), tile.node);
        Frames(row->settleFrames);
        ExpectHeard(*row);
        ASSERT_TRUE(BackToThePage()) << Current();
    }
}

}  // namespace Velto::Test
