// The shape tracing in the demo: a click takes the ladle up, drags through the real input path
// pass the checkpoints of the shown symbol in order, and after two symbols the puzzle is
// solved; a save in the middle of the switch, the lit last symbol as a golden, the skip and
// the reset button the framework answers.
#include <gtest/gtest.h>

#include "game/objects/game_services.h"
#include "minigames/shapetracing/grog_focus_object.h"
#include "minigames/shapetracing/grog_ladle_object.h"
#include "minigames/shapetracing/grog_minigame.h"
#include "reflection/rtti_cast.h"
#include "scripting/targets/hud_targets.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fourth page's tile at (416, 416).
constexpr int kTileX = 132 + 416 + 48, kTileY = 60 + 416 + 36;
// The ladle's middle: the board at 112:84, the ladle 72 x 72 at 60:250. Wherever it is pressed,
// the drag reports what lies under the pointer.
constexpr int kLadleX = 112 + 60 + 36, kLadleY = 84 + 250 + 36;

struct Point {
    int x;
    int y;
};

// Screen points along each symbol's checkpoints, from a point left of it: the zig-zag at
// 352:234, the loop at 392:204.
// Each ends a little past the last checkpoint's edge, so the symbol is done as the drag ends.
const std::vector<Point> kZigzag{{332, 279}, {372, 279}, {472, 369}, {552, 279}, {610, 331}};
const std::vector<Point> kLoop{{372, 265}, {453, 265}, {571, 265}, {571, 383}, {500, 383}};

class ShapeComment final : public CHierarchyObject, public ICommentTarget {
public:
    const std::string& GetCommentType() const override { return type; }
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float) override {
        shown.push_back(presetName + "|" + textKey);
    }
    bool GetPresetFont(const std::string&, std::string&) override { return false; }
    std::string type = "Minor";
    std::vector<std::string> shown;
};

class ShapeComments final : public ICommentService {
public:
    ShapeComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~ShapeComments() override { SetCommentService(previous_); }
    ShapeComments(const ShapeComments&) = delete;
    ShapeComments& operator=(const ShapeComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<ShapeComment> comment = std::make_shared<ShapeComment>();

private:
    ICommentService* previous_;
};

class ShapeTracingPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_ShapeTracing", kTileX, kTileY, "Scene.Shape tracing", 4); }
    std::shared_ptr<CGrogMinigame> Board() const { return DynamicCast<CGrogMinigame>(Minigame()); }
    std::shared_ptr<CGrogLadleObject> Ladle() const { return Find<CGrogLadleObject>("Scene.Shape tracing.Ladle"); }
    // A press on the ladle, moves through the points ten steps a leg, and the release.
    void DragLadle(const std::vector<Point>& points) {
        MoveTo(kLadleX, kLadleY);
        Frame();
        Button(kLadleX, kLadleY, true);
        Point from{kLadleX, kLadleY};
        for (const Point& to : points) {
            for (int step = 1; step <= 10; ++step) {
                MoveTo(from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10);
                Frame();
            }
            from = to;
        }
        Button(from.x, from.y, false);
        Frame();
    }
    const std::vector<Point>& PathOfShown() const { return Board()->GetActiveSymbol() == 0 ? kZigzag : kLoop; }
    static int LitCount(const std::vector<std::shared_ptr<CGrogFocusObject>>& pieces) {
        return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [](const auto& piece) {
            return piece && piece->GetType() == CGrogFocusObject::kTypeSymbolPiece && piece->IsLit();
        }));
    }
    bool TakeLadle() {
        Click(kLadleX, kLadleY);
        Frames(2);
        return Ladle() && Ladle()->IsTaken();
    }
};

TEST_F(ShapeTracingPlayTest, TheLadleTracesTwoSymbolsAndTheLastOneLitIsTheGolden) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetSymbolCount(), 2u);
    ASSERT_TRUE(TakeLadle());
    const std::int32_t first = board->GetActiveSymbol();
    ASSERT_GE(first, 0);
    DragLadle(PathOfShown());
    EXPECT_EQ(LitCount(board->GetShownSymbol()), 4);
    EXPECT_EQ(board->GetState(), CGrogMinigame::kComplete);
    ASSERT_TRUE(FramesUntil([&] { return board->GetState() == CGrogMinigame::kTracing; }, 200));
    EXPECT_EQ(board->GetCompleted(), 1);
    EXPECT_NE(board->GetActiveSymbol(), first) << "the other symbol is drawn";
    EXPECT_EQ(LitCount(board->GetShownSymbol()), 0);
    EXPECT_TRUE(Ladle()->IsTaken());
    DragLadle(PathOfShown());
    EXPECT_EQ(LitCount(board->GetShownSymbol()), 4);
    // Past the ladle's flight home of 0.33 s, within the switch delay of one second: frames of
    // 0.05 s.
    Frames(8);
    ASSERT_EQ(board->GetState(), CGrogMinigame::kComplete);
    ExpectFrame("shapetracing_lit");
    // Worked out apart from the renderer: the backdrop's board "#3B3A36" inside its frame,
    // and the lit gold "#F4D35E" on the last symbol's stroke.
    ExpectColour(PixelAt(240, 500), 0x3B3A36, 12);
    const Point on = board->GetActiveSymbol() == 0 ? Point{472, 369} : Point{571, 265};
    ExpectColour(PixelAt(on.x, on.y), 0xF4D35E, 16);
    EXPECT_TRUE(std::find(Log().begin(), Log().end(), "trigger Minigame finished") == Log().end());
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 200));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    EXPECT_EQ(board->GetActiveSymbol(), -1);
    EXPECT_FALSE(Ladle()->IsTaken()) << "the finish puts the ladle down";
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
}

TEST_F(ShapeTracingPlayTest, ASaveDuringTheSwitchKeepsTheSymbolTheCountAndTheState) {
    if (!Open())
        return;
    ASSERT_TRUE(Board());
    ASSERT_TRUE(TakeLadle());
    DragLadle(PathOfShown());
    ASSERT_EQ(Board()->GetState(), CGrogMinigame::kComplete);
    ASSERT_TRUE(FramesUntil([&] { return Board()->GetState() == CGrogMinigame::kFadingOut; }, 30));
    const std::int32_t shown = Board()->GetActiveSymbol();
    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->GetActiveSymbol(), shown);
    EXPECT_EQ(board->GetCompleted(), 0);
    EXPECT_EQ(board->GetState(), CGrogMinigame::kFadingOut);
    ASSERT_TRUE(FramesUntil([&] { return board->GetCompleted() == 1; }, 120));
    EXPECT_NE(board->GetActiveSymbol(), shown);
}

TEST_F(ShapeTracingPlayTest, TheSkipFinishesAndTheResetButtonGetsTheFrameworksAnswer) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    {
        ShapeComments comments;
        // The button's centre, 880:680 and 96 x 48 in the map.
        Reset(880 + 48, 680 + 24);
        Frames(2);
        EXPECT_EQ(comments.comment->shown,
                  (std::vector<std::string>{"Default|Reset function not implemented in this minigame"}));
        EXPECT_FALSE(board->IsFinished());
    }
    // A taken ladle shows its picture on the cursor, and the framework refuses a skip then.
    ASSERT_TRUE(TakeLadle());
    Click(kLadleX, kLadleY);
    Frames(2);
    ASSERT_FALSE(Ladle()->IsTaken());
    ASSERT_TRUE(Skip());
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    EXPECT_EQ(board->GetActiveSymbol(), -1);
    EXPECT_FALSE(Ladle()->IsTaken());
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
}

} // namespace
} // namespace Velto::Test
