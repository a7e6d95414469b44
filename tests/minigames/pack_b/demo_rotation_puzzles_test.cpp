// The Extras' rotating icons and padlock played by SDL input. Icons: the start is two turns
// from the solution, so the second button then the first solve it; the solved board keeps
// its icons and its start arrangement over a save; a skip mid-glide lays it out solved, and
// the reset button puts the start back. Padlock: a right then a left press light the two dark
// pieces, the dial turns home and the lock is solved; the turned dial and the solved lock are
// goldens, and the pieces' states survive a save.
#include <gtest/gtest.h>

#include "minigames/pack_b/padlock_minigame.h"
#include "minigames/pack_b/rotating_icons_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"
#include "widgets/widget.h"

#include <array>
#include <cmath>

namespace Velto::Test {
namespace {

// The fourth and fifth tiles of the Extras' page: the page at (132, 60), tiles 96 x 72.
constexpr int kIconsTileX = 132 + 160 + 48, kIconsTileY = 60 + 160 + 36;
constexpr int kPadlockTileX = 132 + 288 + 48, kPadlockTileY = 60 + 160 + 36;
// Button centres.
constexpr int kTurn1X = 792, kTurn1Y = 332, kTurn2X = 792, kTurn2Y = 468;
constexpr int kResetX = 928, kResetY = 704;
constexpr int kLeftX = 412, kLeftY = 592, kRightX = 612, kRightY = 592;

const char* const kStops[] = {"Up", "Right", "Centre", "Down", "Left"};

class RotatingIconsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_RotatingIcons", kIconsTileX, kIconsTileY, "Scene.Icons"); }
    std::shared_ptr<CRotatingIconsMinigame> Board() const { return DynamicCast<CRotatingIconsMinigame>(Minigame()); }
    std::shared_ptr<CRotationStopPoint> Stop(const char* name) const {
        return Find<CRotationStopPoint>(std::string("Scene.Icons.Stop ") + name);
    }
    // The icon each stop point names, in the order Up, Right, Centre, Down, Left; "-" for none.
    std::string Holders(bool start = false) const {
        std::string text;
        for (const char* name : kStops) {
            const auto stop = Stop(name);
            const auto icon = stop ? (start ? stop->GetStartIcon() : stop->GetRotatingIcon()) : nullptr;
            text += icon ? icon->GetName().substr(5) : "-";
            text += ' ';
        }
        return text;
    }
    void Turn(int x, int y) {
        Click(x, y);
        const auto board = Board();
        EXPECT_TRUE(FramesUntil([&] { return !board->IsAnyIconMoving(); }, 90));
        Frames(2);
    }
};

constexpr const char* kStart = "Green Blue Red - Yellow ";
constexpr const char* kSolved = "Red Green Yellow Blue - ";

TEST_F(RotatingIconsPlayTest, TwoTurnsSolveTheBoardAndTheSavedGameKeepsTheIconsAndTheStart) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsActive());
    EXPECT_EQ(Holders(), kStart);
    EXPECT_FALSE(Shown("Scene.Solved"));
    Turn(kTurn2X, kTurn2Y);
    EXPECT_EQ(Holders(), "Green Yellow Blue Red - ");
    EXPECT_FALSE(board->IsFinished());
    Turn(kTurn1X, kTurn1Y);
    EXPECT_EQ(Holders(), kSolved);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("rotating_icons_solved");
    // The red disc's light rim on the top place, worked out apart from the renderer: "#F4F1DE"
    // 3 pixels inside the disc's edge at (512, 264 - 32 + 3), its fill "#E07A5F" at the centre.
    const std::array<int, 3> rim = PixelAt(512, 264 - 32 + 3);
    EXPECT_NEAR(rim[0], 0xF4, 6);
    EXPECT_NEAR(rim[1], 0xF1, 6);
    EXPECT_NEAR(rim[2], 0xDE, 6);
    const std::array<int, 3> fill = PixelAt(512, 264);
    EXPECT_NEAR(fill[0], 0xE0, 6);
    EXPECT_NEAR(fill[1], 0x7A, 6);
    EXPECT_NEAR(fill[2], 0x5F, 6);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Holders(), kSolved);
    EXPECT_EQ(Holders(true), kStart) << "the first start's arrangement";
    EXPECT_TRUE(Log().empty()) << "a finished board is not started again";
    ExpectFrame("rotating_icons_solved");
}

TEST_F(RotatingIconsPlayTest, TheResetButtonPutsTheStartBackAndASkipMidGlideLaysTheBoardOutSolved) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    Turn(kTurn1X, kTurn1Y);
    EXPECT_NE(Holders(), kStart);
    Reset(kResetX, kResetY);
    Frames(2);
    EXPECT_EQ(Holders(), kStart);
    EXPECT_FALSE(board->IsFinished());

    Click(kTurn2X, kTurn2Y);
    Frames(3);
    ASSERT_TRUE(board->IsAnyIconMoving());
    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Holders(), kSolved);
    for (const char* name : kStops) {
        const auto icon = Stop(name)->GetRotatingIcon();
        if (!icon)
            continue;
        EXPECT_EQ(icon->GetTextureName(), icon->GetGoodTexture()) << name;
        EXPECT_NEAR(icon->GetPositionAbsolute().x, Stop(name)->GetPositionAbsolute().x, 1e-3f) << name;
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

class PadlockPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Padlock", kPadlockTileX, kPadlockTileY, "Scene.Padlock"); }
    std::shared_ptr<CPadlockMinigame> Lock() const { return DynamicCast<CPadlockMinigame>(Minigame()); }
    std::string States() const {
        std::string text;
        for (int n = 0; n < 4; ++n) {
            const auto piece = Find<CPadlockPiece>("Scene.Padlock.Dial.Piece " + std::to_string(n));
            text += piece ? std::to_string(piece->GetState()) : "?";
        }
        return text;
    }
    void Press(int x, int y) {
        Click(x, y);
        const auto dial = Lock()->GetPadlock();
        EXPECT_TRUE(FramesUntil([&] { return !dial->IsTurning(); }, 40));
        Frames(1);
    }
};

TEST_F(PadlockPlayTest, ARightAndALeftPressLightTheDialWhichTurnsHomeAndTheSavedGameKeepsThePieces) {
    if (!Open())
        return;
    const auto lock = Lock();
    ASSERT_TRUE(lock);
    const auto dial = lock->GetPadlock();
    ASSERT_TRUE(dial);
    EXPECT_EQ(States(), "0110");
    Press(kRightX, kRightY);
    EXPECT_EQ(dial->GetCurrentPiece(), 3);
    EXPECT_EQ(States(), "0111");
    // A right turn turns the dial clockwise: a quarter, bringing the left piece to the top.
    EXPECT_NEAR(dial->GetRotation(), 3.1415927f / 2.0f, 1e-4f);
    Settle();
    ExpectFrame("padlock_turned_right");
    // The lit piece on top and the dark one now on the right, worked out apart from the
    // renderer: the dial's centre (512, 360), the pieces 90 away; "#FFD34E" and "#3C4654".
    const std::array<int, 3> top = PixelAt(512, 270);
    EXPECT_NEAR(top[0], 0xFF, 6);
    EXPECT_NEAR(top[1], 0xD3, 6);
    EXPECT_NEAR(top[2], 0x4E, 6);
    const std::array<int, 3> right = PixelAt(602, 360);
    EXPECT_NEAR(right[0], 0x3C, 6);
    EXPECT_NEAR(right[1], 0x46, 6);
    EXPECT_NEAR(right[2], 0x54, 6);
    EXPECT_FALSE(lock->IsFinished());

    Press(kLeftX, kLeftY);
    EXPECT_EQ(States(), "1111");
    EXPECT_TRUE(FramesUntil([&] { return lock->IsFinished(); }, 40));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    EXPECT_NEAR(std::remainder(dial->GetRotation() - dial->GetBaseRotation(), 6.2831855f), 0.0f, 1e-4f);
    ExpectFrame("padlock_solved");
    // Pressed again, the solved lock stays.
    Click(kLeftX, kLeftY);
    Frames(3);
    EXPECT_FALSE(dial->IsTurning());

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Lock();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(States(), "1111");
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(Find<CPadlockPiece>("Scene.Padlock.Dial.Piece " + std::to_string(n))->GetInitialState(), -1);
    EXPECT_TRUE(Log().empty());
    ExpectFrame("padlock_solved");
}

} // namespace
} // namespace Velto::Test
