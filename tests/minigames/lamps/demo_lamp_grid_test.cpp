// The Extras' lamp grid played by SDL mouse drags: lanterns carried from the tray onto free
// tiles light their rows and columns up to the wall, a drop on the wall sends one back, and the
// lantern that lights the last tile finishes the puzzle. A save and reload with two lanterns
// placed brings the light back and the board can still be won; the lit board is compared with
// a golden frame; a skip flies the lanterns onto the solution tiles; the reset button gets the
// framework's answer.
#include <gtest/gtest.h>

#include "game/objects/game_services.h"
#include "minigames/lamps/lamps_lantern.h"
#include "minigames/lamps/lamps_minigame.h"
#include "minigames/lamps/lamps_tile.h"
#include "reflection/rtti_cast.h"
#include "scripting/targets/hud_targets.h"
#include "support/puzzle_game.h"
#include "widgets/widget.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fifth page's tile at (416, 160) of the panel at (132, 60).
constexpr int kTileX = 132 + 416 + 48, kTileY = 60 + 160 + 36;
// Tile centres 80 apart from (392, 240); the tray's slots at x 840, 100 apart from y 260.
constexpr int kBoardX = 392, kBoardY = 240, kCell = 80;
constexpr int kSlotX = 840, kSlotY = 260, kSlotStep = 100;
constexpr int kResetX = 880 + 48, kResetY = 680 + 24;

// The comments the minigame asks the live "Minor" comment to show.
class LampComment final : public CHierarchyObject, public ICommentTarget {
public:
    const std::string& GetCommentType() const override { return type; }
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float) override {
        shown.push_back(presetName + "|" + textKey);
    }
    bool GetPresetFont(const std::string&, std::string&) override { return false; }
    std::string type = "Minor";
    std::vector<std::string> shown;
};

class LampComments final : public ICommentService {
public:
    LampComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~LampComments() override { SetCommentService(previous_); }
    LampComments(const LampComments&) = delete;
    LampComments& operator=(const LampComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<LampComment> comment = std::make_shared<LampComment>();

private:
    ICommentService* previous_;
};

class LampGridPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_LampGrid", kTileX, kTileY, "Scene.Lamps", 5); }
    std::shared_ptr<CLampsMinigame> Board() const { return DynamicCast<CLampsMinigame>(Minigame()); }
    static int X(int column) { return kBoardX + kCell * column; }
    static int Y(int row) { return kBoardY + kCell * row; }
    void DragFromSlot(int slot, int column, int row) { SlowDrag(kSlotX, kSlotY + kSlotStep * slot, X(column), Y(row)); }
    // "x" lit, "." dark, per row, from the board's tiles.
    std::vector<std::string> Lit() const {
        std::vector<std::string> rows;
        for (const auto& row : Board()->GetGrid()) {
            std::string line;
            for (const auto& tile : row)
                line += tile->IsVisible() ? 'x' : '.';
            rows.push_back(line);
        }
        return rows;
    }
    std::shared_ptr<CWidget> Slot(int k) const {
        return Find<CWidget>("Scene.Lamps.Compartment.Slot " + std::to_string(k));
    }
};

TEST_F(LampGridPlayTest, DraggedLanternsLightTheGridAndTheOneLightingTheLastTileFinishes) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetLanterns().size(), 4u) << "three in the tray, one on the top-left tile";
    EXPECT_EQ(Lit(), (std::vector<std::string>{"xxxx", "x...", "x...", "x..."}));

    // The wall takes no lantern: it goes back to its slot.
    DragFromSlot(0, 1, 2);
    const auto first = board->GetLanterns().front();
    EXPECT_FALSE(first->IsOnMap());
    EXPECT_EQ(first->GetColor().a, 0.0f);
    EXPECT_TRUE(Slot(0)->IsVisible());
    EXPECT_EQ(Lit(), (std::vector<std::string>{"xxxx", "x...", "x...", "x..."}));

    DragFromSlot(0, 1, 1);
    EXPECT_EQ(Lit(), (std::vector<std::string>{"xxxx", "xxxx", "x...", "x..."})) << "the wall stops the column";
    EXPECT_FALSE(Slot(0)->IsVisible());
    DragFromSlot(1, 2, 2);
    EXPECT_EQ(Lit(), (std::vector<std::string>{"xxxx", "xxxx", "x.xx", "x.x."}));
    EXPECT_FALSE(board->IsFinished());
    EXPECT_TRUE(Log().empty());
    DragFromSlot(2, 3, 3);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_EQ(Lit(), (std::vector<std::string>{"xxxx", "xxxx", "x.xx", "xxxx"}));
    EXPECT_TRUE(Shown("Scene.Solved"));

    Frames(30);
    ExpectFrame("lamp_grid_solved");
    // From the pictures: a lit tile's warm overlay "#F2C94C" where no lantern stands, the
    // wall's brick "#8C3B2E".
    ExpectColour(PixelAt(X(0), Y(1)), 0xF2C94C, 8);
    ExpectColour(PixelAt(X(1) - 10, Y(2) - 24), 0x8C3B2E, 8);
}

TEST_F(LampGridPlayTest, ASaveWithTwoLanternsPlacedComesBackLitAndCanStillBeWon) {
    if (!Open())
        return;
    ASSERT_TRUE(Board());
    DragFromSlot(0, 1, 1);
    DragFromSlot(1, 2, 2);
    const std::vector<std::string> lit{"xxxx", "xxxx", "x.xx", "x.x."};
    ASSERT_EQ(Lit(), lit);
    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_EQ(Lit(), lit);
    EXPECT_EQ(board->GetLanterns().size(), 4u);
    EXPECT_FALSE(board->IsFinished());
    DragFromSlot(2, 3, 3);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
}

TEST_F(LampGridPlayTest, ASkipFliesTheLanternsOntoTheSolutionTilesAndFinishes) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    DragFromSlot(0, 3, 1);
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 120));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
    EXPECT_EQ(Lit(), (std::vector<std::string>{"xxxx", "xxxx", "x.xx", "xxxx"}));
    for (const int k : {1, 2, 3})
        EXPECT_TRUE(board->GetGrid()[static_cast<std::size_t>(k)][static_cast<std::size_t>(k)]->IsOccupied()) << k;
    EXPECT_FALSE(board->GetGrid()[1][3]->IsOccupied()) << "the lantern off the solution flew on";
}

// Closed in the middle of the first lantern's drag, the lantern held half-way to its tile: on
// the reloaded game the lanterns left in the tray are dragged onto the solution tiles, and the
// last lights the board.
TEST_F(LampGridPlayTest, AGridClosedWithALanternInADragIsSolvedOnTheReloadedGame) {
    if (!Open())
        return;
    bool pressed = false;
    const auto next = [this, &pressed](SMove& move) {
        const auto board = Board();
        if (!board)
            return false;
        for (const int k : {1, 2, 3}) {
            if (board->GetGrid()[static_cast<std::size_t>(k)][static_cast<std::size_t>(k)]->IsOccupied())
                continue;
            int slot = 0;
            while (slot < 3 && !(Slot(slot) && Slot(slot)->IsVisible()))
                ++slot;
            if (slot == 3)
                return false;
            move = {"the lantern of slot " + std::to_string(slot), kSlotX, kSlotY + kSlotStep * slot};
            if (!pressed) {
                // Pressed and carried half-way; the game closes with the button still down.
                pressed = true;
                move.play = [this, slot, k] {
                    const int ay = kSlotY + kSlotStep * slot;
                    Button(kSlotX, ay, true);
                    for (int step = 1; step <= 15; ++step)
                        MoveTo(kSlotX + (X(k) - kSlotX) * step / 30, ay + (Y(k) - ay) * step / 30);
                };
                return true;
            }
            move.play = [this, slot, k] { DragFromSlot(slot, k, k); };
            return true;
        }
        return false;
    };
    SolveWithAReloadMidMove(next, [this] { return Board() && (Board()->GetHeldLantern() || Board()->IsMoving()); });
    ASSERT_TRUE(Board());
    EXPECT_EQ(Lit(), (std::vector<std::string>{"xxxx", "xxxx", "x.xx", "xxxx"}));
    EXPECT_EQ(Board()->GetLanterns().size(), 4u);
}

TEST_F(LampGridPlayTest, TheResetButtonGetsTheFrameworksAnswerAndLeavesTheLanterns) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    LampComments comments;
    DragFromSlot(0, 1, 1);
    Reset(kResetX, kResetY);
    Frames(2);
    EXPECT_EQ(comments.comment->shown, (std::vector<std::string>{"Default|Reset function not implemented in this minigame"}));
    EXPECT_TRUE(board->GetGrid()[1][1]->IsOccupied());
    EXPECT_FALSE(board->IsFinished());
    EXPECT_TRUE(Log().empty());
}

} // namespace
} // namespace Velto::Test
