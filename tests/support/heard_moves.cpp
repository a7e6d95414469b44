#include "support/heard_moves.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "platform/win32/window_hooks.h"
#include "widgets/widget.h"

namespace Velto::Test {

class HeardMovesTest::Input : public MoveInput {
public:
    explicit Input(HeardMovesTest& game) : game_(game) {}
    void Click(int x, int y) override { game_.Click(x, y); }
    void RightClick(int x, int y) override {
        game_.MoveTo(x, y);
        EXPECT_TRUE(PushMouseButtonEvent(game_.host_.window, 3, true, 1, x, y));
        game_.Frame();
        EXPECT_TRUE(PushMouseButtonEvent(game_.host_.window, 3, false, 1, x, y));
        game_.Frame();
    }
    void Drag(int fromX, int fromY, int toX, int toY) override {
        game_.MoveTo(fromX, fromY);
        game_.Button(fromX, fromY, true);
        for (int step = 1; step <= 12; ++step)
            game_.MoveTo(fromX + (toX - fromX) * step / 12, fromY + (toY - fromY) * step / 12);
        game_.Button(toX, toY, false);
    }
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

void HeardMovesTest::ExpectHeard(const BoardMove& row) {
    Hush();
    audioPeak_ = 0;
    Frames(10);
    EXPECT_EQ(audioPeak_, 0) << "heard before any move";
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
