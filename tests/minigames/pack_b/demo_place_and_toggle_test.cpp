// The place and toggle in the demo: seven tokens dragged onto a three by three board with two
// corners cut away. The drop order comes from a search over the toggle rule written here, apart
// from the minigame; each drop is checked against that model. The reset restores the fields and
// leaves the tokens, the skip fills the board.
#include <gtest/gtest.h>

#include "minigames/pack_b/place_and_toggle_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fourth page's tile at (160, 32).
constexpr int kToggleTileX = 132 + 160 + 48, kToggleTileY = 60 + 32 + 36;
// The board's corner on the screen, its fields 100 pixels square.
constexpr int kToggleLeft = 362, kToggleTop = 184, kToggleField = 100;
constexpr int kToggleResetX = 880 + 48, kToggleResetY = 680 + 24;
// The pictures' colours: the board's ground, a dull field, a bright one, a token.
constexpr int kToggleGround = 0x1E1E24, kToggleDullPicture = 0x2A2C40, kToggleBrightPicture = 0x3E7A5C,
              kTogglePiecePicture = 0xA05010;

// Fields and tokens are drawn additively: a pixel is the sum of the pictures under it, each
// channel clamped at 255.
constexpr int ToggleSum(int a, int b) {
    int sum = 0;
    for (const int shift : {16, 8, 0})
        sum |= std::min(((a >> shift) & 0xFF) + ((b >> shift) & 0xFF), 255) << shift;
    return sum;
}
constexpr int kToggleDull = ToggleSum(kToggleGround, kToggleDullPicture);
constexpr int kToggleBright = ToggleSum(kToggleGround, kToggleBrightPicture);
constexpr int kTogglePiece = ToggleSum(kToggleBright, kTogglePiecePicture);
static_assert(kToggleBright == 0x5C9880 && kTogglePiece == 0xFCE890);

// The board as the model sees it: 0 no field, 1 dull, 2 bright, 3 holding a token; x major.
using ToggleModel = std::array<std::array<int, 3>, 3>;

int ModelAt(const ToggleModel& board, int x, int y) {
    return x < 0 || y < 0 || x > 2 || y > 2 ? 0 : board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

// A token set on (x, y); outward along its row and column every dull field turns bright and
// every bright one dull, tokens are passed over, and a missing field or the edge ends the line.
ToggleModel ModelDrop(ToggleModel board, int x, int y) {
    board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = 3;
    for (const auto [dx, dy] : {std::array{-1, 0}, std::array{1, 0}, std::array{0, -1}, std::array{0, 1}})
        for (int cx = x + dx, cy = y + dy; ModelAt(board, cx, cy) != 0; cx += dx, cy += dy) {
            int& field = board[static_cast<std::size_t>(cx)][static_cast<std::size_t>(cy)];
            if (field == 1 || field == 2)
                field = 3 - field;
        }
    return board;
}

bool ModelSolved(const ToggleModel& board) {
    for (const auto& column : board)
        for (const int field : column)
            if (field == 1 || field == 2)
                return false;
    return true;
}

// Depth first over the bright fields; true with the drops in order when the board fills.
bool ModelSearch(const ToggleModel& board, std::vector<std::array<int, 2>>& drops) {
    if (ModelSolved(board))
        return true;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            if (ModelAt(board, x, y) != 2)
                continue;
            drops.push_back({x, y});
            if (ModelSearch(ModelDrop(board, x, y), drops))
                return true;
            drops.pop_back();
        }
    return false;
}

class PlaceAndTogglePlayTest : public PuzzleGame {
protected:
    bool Open() {
        return OpenPuzzle("PZ_PlaceAndToggle", kToggleTileX, kToggleTileY, "Scene.Board", 4);
    }
    std::shared_ptr<CPlaceAndToggleMinigame> Board() const { return DynamicCast<CPlaceAndToggleMinigame>(Minigame()); }
    std::shared_ptr<CPlaceAndToggleMinigameElement> Token(int i) const {
        return Find<CPlaceAndToggleMinigameElement>("Scene.Board.Token " + std::to_string(i));
    }
    static std::array<int, 2> Centre(int x, int y) {
        return {kToggleLeft + kToggleField * x + kToggleField / 2, kToggleTop + kToggleField * y + kToggleField / 2};
    }
    static std::array<int, 2> At(const std::shared_ptr<CPlaceAndToggleMinigameElement>& token) {
        const vec2 p = token->GetPositionAbsolute();
        return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    }
    // Pressed on the token's centre, carried in steps and let go at the point.
    void DragTo(const std::array<int, 2>& from, const std::array<int, 2>& to) {
        MoveTo(from[0], from[1]);
        Frame();
        Button(from[0], from[1], true);
        for (int step = 1; step <= 16; ++step) {
            MoveTo(from[0] + (to[0] - from[0]) * step / 16, from[1] + (to[1] - from[1]) * step / 16);
            Frame();
        }
        Frames(2);
        Button(to[0], to[1], false);
        Frame();
    }
    static ToggleModel Read(const CPlaceAndToggleMinigame& board) {
        ToggleModel states{};
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
                states[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = board.GetFieldState(x, y);
        return states;
    }
    // The scene's board: the corners (0, 0) and (2, 2) cut away, the middle bright.
    static ToggleModel Initial() { return {{{0, 1, 1}, {1, 2, 1}, {1, 1, 0}}}; }
};

TEST_F(PlaceAndTogglePlayTest, TokensDroppedInTheSearchedOrderFillTheBoardAndFinishOnce) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->Columns(), 3);
    EXPECT_EQ(board->Rows(), 3);
    ToggleModel model = Initial();
    ASSERT_EQ(Read(*board), model);
    std::vector<std::array<int, 2>> drops;
    ASSERT_TRUE(ModelSearch(model, drops));
    ASSERT_EQ(drops.size(), 7u) << "one token for each field of the board";

    // A token let go on a dull field goes back to the tray and changes nothing.
    const auto first = Token(1);
    ASSERT_TRUE(first);
    const std::array<int, 2> tray = At(first);
    DragTo(tray, Centre(0, 1));
    EXPECT_EQ(At(first), tray);
    EXPECT_EQ(Read(*board), model);

    for (std::size_t i = 0; i < drops.size(); ++i) {
        const auto token = Token(static_cast<int>(i) + 1);
        ASSERT_TRUE(token) << i;
        const auto [x, y] = drops[i];
        // Let go a little off the centre: the token settles on the field's centre.
        DragTo(At(token), {Centre(x, y)[0] + 17, Centre(x, y)[1] - 21});
        model = ModelDrop(model, x, y);
        EXPECT_EQ(At(token), Centre(x, y)) << "drop " << i;
        ASSERT_EQ(Read(*board), model) << "drop " << i << " on (" << x << ", " << y << ")";
        if (i + 1 < drops.size())
            EXPECT_FALSE(board->IsFinished()) << i;
    }
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    // A finished board takes no more input: the last token stays where it lies.
    const auto last = Token(7);
    const std::array<int, 2> placed = At(last);
    DragTo(placed, tray);
    EXPECT_EQ(At(last), placed);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("place_and_toggle_solved");
    // Worked out apart from the renderer: each token's middle shows its face over a bright
    // field, a corner of every field the bright field, and the cut corners the board's ground.
    for (const auto& [x, y] : drops) {
        ExpectColour(PixelAt(Centre(x, y)[0], Centre(x, y)[1]), kTogglePiece, 16);
        ExpectColour(PixelAt(kToggleLeft + kToggleField * x + 10, kToggleTop + kToggleField * y + 10), kToggleBright, 16);
    }
    ExpectColour(PixelAt(Centre(0, 0)[0], Centre(0, 0)[1]), kToggleGround, 16);
    ExpectColour(PixelAt(Centre(2, 2)[0], Centre(2, 2)[1]), kToggleGround, 16);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Read(*reloaded), model);
    EXPECT_EQ(reloaded->GameState(), (std::vector<std::int32_t>{0, 3, 3, 3, 3, 3, 3, 3, 0}));
    for (std::size_t i = 0; i < drops.size(); ++i) {
        const auto token = Token(static_cast<int>(i) + 1);
        ASSERT_TRUE(token) << i;
        EXPECT_EQ(At(token), Centre(drops[i][0], drops[i][1])) << i;
    }
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 0) << "not finished again";
}

TEST_F(PlaceAndTogglePlayTest, TheResetRestoresTheFieldsAndLeavesTheTokensThenTheSkipFillsTheBoard) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ToggleModel model = Initial();
    std::vector<std::array<int, 2>> drops;
    ASSERT_TRUE(ModelSearch(model, drops));
    std::vector<std::array<int, 2>> placed;
    for (int i = 0; i < 2; ++i) {
        const auto token = Token(i + 1);
        ASSERT_TRUE(token);
        const auto [x, y] = drops[static_cast<std::size_t>(i)];
        DragTo(At(token), Centre(x, y));
        model = ModelDrop(model, x, y);
        placed.push_back(At(token));
    }
    ASSERT_EQ(Read(*board), model);
    ASSERT_NE(model, Initial());

    // The reset's field pictures, worked out from the board's start: (1, 0) and (0, 1) dull,
    // the middle bright, though the tokens still stand where they were dropped.
    Reset(kToggleResetX, kToggleResetY);
    Frames(2);
    EXPECT_EQ(Read(*board), Initial());
    EXPECT_EQ(board->GameState(), (std::vector<std::int32_t>{0, 1, 1, 1, 2, 1, 1, 1, 0}));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(At(Token(i + 1)), placed[static_cast<std::size_t>(i)]) << i;
    EXPECT_FALSE(board->IsFinished());
    ExpectColour(PixelAt(kToggleLeft + 110, kToggleTop + 110), kToggleBright, 16);
    ExpectColour(PixelAt(kToggleLeft + 10, kToggleTop + 110), kToggleDull, 16);
    ExpectColour(PixelAt(kToggleLeft + 110, kToggleTop + 10), kToggleDull, 16);

    ASSERT_TRUE(Skip());
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    EXPECT_EQ(board->GameState(), (std::vector<std::int32_t>{0, 3, 3, 3, 3, 3, 3, 3, 0}));
    // Every token stands on the centre of a field of its own.
    std::vector<std::array<int, 2>> centres;
    for (int i = 1; i <= 7; ++i)
        centres.push_back(At(Token(i)));
    std::sort(centres.begin(), centres.end());
    EXPECT_EQ(std::adjacent_find(centres.begin(), centres.end()), centres.end());
    for (const auto& c : centres) {
        const int x = (c[0] - kToggleLeft) / kToggleField, y = (c[1] - kToggleTop) / kToggleField;
        EXPECT_EQ(c, Centre(x, y));
        EXPECT_EQ(board->GetFieldState(x, y), CPlaceAndToggleMinigame::kOccupied);
    }
    // What the player sees, worked out from the pictures: each filled field shows the token's
    // round picture (radius 36) at its middle and its own bright picture in its corners. A
    // token put on the field's corner would leave the middle bright.
    Frames(1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == y && x != 1)
                continue;
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const int left = kToggleLeft + x * kToggleField, top = kToggleTop + y * kToggleField;
            ExpectColour(PixelAt(left + 50, top + 50), kTogglePiece, 16);
            ExpectColour(PixelAt(left + 10, top + 10), kToggleBright, 16);
            ExpectColour(PixelAt(left + 90, top + 90), kToggleBright, 16);
        }
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(reloaded->GameState(), (std::vector<std::int32_t>{0, 3, 3, 3, 3, 3, 3, 3, 0}));
}

} // namespace
} // namespace Velto::Test
