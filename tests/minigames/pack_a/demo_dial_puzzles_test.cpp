// The basement safe and the door puzzle in the demo, opened from the fourth Puzzles page and
// played by SDL clicks: a wrong turn undone and the code's four turns, a wrong code shaking the
// dial and the reset button, the handle turned four times; the solved frames against goldens,
// the saved state after a reload, and the skips.
#include <gtest/gtest.h>

#include "minigames/framework/forwarder.h"
#include "minigames/locks/cipher_slide_field.h"
#include "minigames/pack_a/basement_safe_minigame.h"
#include "minigames/pack_a/door_puzzle_minigame.h"
#include "reflection/rtti_cast.h"
#include "scene/scenario.h"
#include "support/puzzle_game.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace Velto::Test {
namespace {

// The fourth page's tiles at (288, 160) and (416, 160).
constexpr int kSafeTileX = 132 + 288 + 48, kSafeTileY = 60 + 160 + 36;
constexpr int kDoorTileX = 132 + 416 + 48, kDoorTileY = 60 + 160 + 36;
// The turn buttons, 80 x 40 from (152, 600) every 90 pixels: left 2, right 2, left 3, right
// 3, left 4, right 4, left 7, right 7; "Undo" at (872, 600), 96 x 40.
constexpr int kButtonY = 620;
constexpr int TurnX(int index) { return 192 + 90 * index; }
constexpr int kLeft2 = 0, kRight3 = 3, kLeft4 = 4, kRight4 = 5, kLeft7 = 6, kRight7 = 7;
constexpr int kUndoX = 920;

int Finishes(const std::vector<std::string>& log) {
    return static_cast<int>(std::count(log.begin(), log.end(), "trigger Minigame finished"));
}

class SafePlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_BasementSafe", kSafeTileX, kSafeTileY, "Scene.Safe", 4); }
    std::shared_ptr<CBasementSafeMinigame> Safe() const { return DynamicCast<CBasementSafeMinigame>(Minigame()); }
    std::shared_ptr<CCipherSlideField> Digit(int i) const {
        return Find<CCipherSlideField>("Scene.Digits.Digit " + std::to_string(i));
    }
    std::string Digits() const {
        std::string text;
        for (int i = 1; i <= 4; ++i)
            text += Digit(i) ? std::to_string(Digit(i)->GetCurrent()) : "?";
        return text;
    }
    std::string Shown() const {
        std::string text;
        for (int i = 1; i <= 4; ++i)
            text += Digit(i) && Digit(i)->IsVisible() ? 'v' : '.';
        return text;
    }
    bool Still() const {
        const auto safe = Safe();
        if (!safe || safe->IsBusy())
            return false;
        for (int i = 1; i <= 4; ++i)
            if (Digit(i) && Digit(i)->IsFading())
                return false;
        return true;
    }
    void Press(int x) {
        Click(x, kButtonY);
        ASSERT_TRUE(FramesUntil([&] { return Still(); }, 600)) << x;
    }
};

TEST_F(SafePlayTest, AWrongTurnIsUndoneAndTheCodesFourTurnsOpenTheSafe) {
    if (!Open())
        return;
    const auto safe = Safe();
    ASSERT_TRUE(safe);
    ASSERT_EQ(safe->GetStrips().size(), 4u);
    EXPECT_EQ(Shown(), "....") << "every digit starts hidden";
    Press(TurnX(kLeft7));
    EXPECT_EQ(Digits(), "3333");
    EXPECT_EQ(Shown(), "v...");
    Press(kUndoX);
    EXPECT_EQ(Digits(), "0000");
    EXPECT_EQ(Shown(), "....");
    EXPECT_TRUE(safe->GetAmounts().empty());
    for (const int turn : {kRight3, kLeft2, kRight7, kLeft4})
        Press(TurnX(turn));
    ASSERT_TRUE(FramesUntil([&] { return safe->IsFinished(); }, 30));
    EXPECT_EQ(Digits(), "3184");
    EXPECT_EQ(Shown(), "vvvv");
    EXPECT_EQ(Finishes(Log()), 1);
    Settle();
    EXPECT_TRUE(PuzzleGame::Shown("Scene.Solved"));
    ExpectFrame("basement_safe_solved");
    // Worked out apart from the renderer: the dial's hub "#343A40" at its centre (512, 200),
    // whatever its turn, and the second digit's field "#0B0D10" just inside the corner of its
    // middle symbol at (452, 420).
    ExpectColour(PixelAt(512, 200), 0x343A40, 16);
    ExpectColour(PixelAt(458, 426), 0x0B0D10, 16);
    // The reset button's face "#343A40" inside its corner at (872, 656), clear of its caption.
    ExpectColour(PixelAt(877, 661), 0x343A40, 8);
    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Safe();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(reloaded->GetCurrentDigitIndex(), 4u);
    EXPECT_TRUE(reloaded->IsCodeChecked());
    EXPECT_EQ(reloaded->GetAmounts().size(), 4u);
    EXPECT_EQ(Digits(), "3184");
    EXPECT_EQ(Shown(), "vvvv");
}

TEST_F(SafePlayTest, TheSkipSlidesTheDigitsToTheCodeAndTheGoodCodeFinishes) {
    if (!Open())
        return;
    const auto safe = Safe();
    ASSERT_TRUE(safe);
    Press(TurnX(kLeft2));
    ASSERT_TRUE(Skip());
    EXPECT_FALSE(safe->IsFinished()) << "the strips slide first";
    ASSERT_TRUE(FramesUntil([&] { return safe->IsFinished(); }, 600));
    EXPECT_EQ(Digits(), "3184");
    EXPECT_EQ(Finishes(Log()), 1);
    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Safe());
    EXPECT_TRUE(Safe()->IsFinished());
}

// "Reset" under "Undo", 96 x 40 at (872, 656).
constexpr int kSafeResetX = 920, kSafeResetY = 676;

TEST_F(SafePlayTest, AWrongCodeShakesTheDialAndTheResetButtonTurnsItBackAndHidesTheDigits) {
    if (!Open())
        return;
    const auto safe = Safe();
    ASSERT_TRUE(safe);
    const auto dial = Find<CWidget>("Scene.Dial");
    const auto shake = Find<CScenario>("Scene.Bad code shake");
    ASSERT_TRUE(dial);
    ASSERT_TRUE(shake);
    for (const int turn : {kRight3, kLeft2})
        Press(TurnX(turn));
    // Seven letters right: the ratchet's script plays as the dial starts.
    Click(TurnX(kRight7), kButtonY);
    EXPECT_TRUE(Playing("minigame_BasementSafe_RotateWheel_7.snd"));
    ASSERT_TRUE(FramesUntil([&] { return Still(); }, 600));
    // Right 4 where left 4 belongs: 8 + 4 is 2 on ten symbols.
    Click(TurnX(kRight4), kButtonY);
    ASSERT_TRUE(FramesUntil([&] { return safe->IsCodeChecked(); }, 600));
    EXPECT_EQ(Digits(), "3182");
    EXPECT_FALSE(safe->IsFinished());
    EXPECT_EQ(Finishes(Log()), 0);
    // The shake plays off the dial's place and ends where it began; the dial keeps its turn
    // of 3 - 2 + 7 + 4 = 12 letters, a whole turn.
    EXPECT_TRUE(shake->IsPlaying());
    float farthest = 0.0f;
    ASSERT_TRUE(FramesUntil(
        [&] {
            farthest = std::max(farthest, std::fabs(dial->GetPosition().x - 512.0f));
            return !shake->IsPlaying();
        },
        40));
    EXPECT_GT(farthest, 5.0f) << "it moved";
    EXPECT_NEAR(dial->GetPosition().x, 512.0f, 0.5f);
    EXPECT_NEAR(dial->GetPosition().y, 200.0f, 0.5f);
    EXPECT_NEAR(std::remainder(dial->GetRotationAbsolute(), 6.2831855f), 0.0f, 1e-3f);
    ASSERT_TRUE(FramesUntil([&] { return Still(); }, 600));
    EXPECT_EQ(Shown(), "vvvv");

    // "Undo" takes the right 4 back: eight letters right, 240 degrees. "Reset" then turns the
    // dial on by the short 120 degrees to a whole turn, with the sound of 4; the digits go
    // back to their first symbols and out of sight, and the history is empty.
    Press(kUndoX);
    EXPECT_NEAR(std::remainder(dial->GetRotationAbsolute(), 6.2831855f), -4.0f * 6.2831855f / 12.0f, 1e-3f);
    Click(kSafeResetX, kSafeResetY);
    EXPECT_TRUE(Playing("minigame_BasementSafe_RotateWheel_4.snd"));
    const auto back = safe->GetPendingRotation();
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->GetEndAngle(), 6.2831855f, 1e-3f);
    ASSERT_TRUE(FramesUntil([&] { return Still(); }, 600));
    EXPECT_EQ(Digits(), "0000");
    EXPECT_EQ(Shown(), "....");
    EXPECT_EQ(safe->GetCurrentDigitIndex(), 0u);
    EXPECT_TRUE(safe->GetAmounts().empty());
    EXPECT_TRUE(safe->GetRotations().empty());
    EXPECT_NEAR(std::remainder(dial->GetRotationAbsolute(), 6.2831855f), 0.0f, 1e-3f);
    // The code's turns open it after the reset: the check runs again.
    for (const int turn : {kRight3, kLeft2, kRight7, kLeft4})
        Press(TurnX(turn));
    ASSERT_TRUE(FramesUntil([&] { return safe->IsFinished(); }, 30));
    EXPECT_EQ(Digits(), "3184");
    EXPECT_EQ(Finishes(Log()), 1);
}

// The handle across the door's middle, centred at (512, 384).
constexpr int kHandleX = 512, kHandleY = 384;

class DoorPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_DoorPuzzle", kDoorTileX, kDoorTileY, "Scene.Door", 4); }
    std::shared_ptr<CDoorPuzzleMinigame> Door() const { return DynamicCast<CDoorPuzzleMinigame>(Minigame()); }
    // Top left, top right, bottom left, bottom right: lit (v) or dark (.).
    std::string Lit() const {
        std::string text;
        for (const char* name : {"Top left", "Top right", "Bottom left", "Bottom right"}) {
            const auto panel = Find<CPanel>(std::string("Scene.") + name);
            text += panel && panel->IsVisible() ? 'v' : '.';
        }
        return text;
    }
    bool Still() const {
        for (const char* name : {"Top left", "Top right", "Bottom left", "Bottom right"})
            if (const auto panel = Find<CPanel>(std::string("Scene.") + name); panel && panel->IsFading())
                return false;
        const auto door = Door();
        return door && door->AreForwardersIdle();
    }
};

TEST_F(DoorPlayTest, FourTurnsOfTheHandleLightEveryQuarterAndTheSceneFinishesIt) {
    if (!Open())
        return;
    const auto door = Door();
    ASSERT_TRUE(door);
    ASSERT_TRUE(FramesUntil([&] { return Still(); }, 600));
    EXPECT_EQ(Lit(), ".v.v") << "the opening sequence ends with the right-hand quarters lit";
    // From three half turns: bottom left, top left, top right, bottom right come on in turn.
    const char* lit[] = {"..vv", "v.v.", "vv..", ".v.v"};
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_FALSE(door->IsFinished());
        Click(kHandleX, kHandleY);
        ASSERT_TRUE(FramesUntil([&] { return Still(); }, 600));
        EXPECT_EQ(Lit(), lit[turn]);
    }
    ASSERT_TRUE(FramesUntil([&] { return door->IsFinished(); }, 10));
    EXPECT_EQ(Finishes(Log()), 1);
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("door_puzzle_lit");
    // Worked out apart from the renderer: the lit top right quarter "#F4A261" at (600, 260),
    // and the door's dark "#140D09" where the top left quarter went out, at (400, 260).
    ExpectColour(PixelAt(600, 260), 0xF4A261, 16);
    ExpectColour(PixelAt(400, 260), 0x140D09, 16);
    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Door());
    EXPECT_TRUE(Door()->IsFinished());
    EXPECT_EQ(Lit(), ".v.v");
}

TEST_F(DoorPlayTest, TheSkipFinishesAtOnceAndLeavesTheDoorAsItStands) {
    if (!Open())
        return;
    const auto door = Door();
    ASSERT_TRUE(door);
    ASSERT_TRUE(FramesUntil([&] { return Still(); }, 600));
    Click(kHandleX, kHandleY);
    ASSERT_TRUE(FramesUntil([&] { return Still(); }, 600));
    const std::string before = Lit();
    ASSERT_TRUE(Skip());
    ASSERT_TRUE(FramesUntil([&] { return door->IsFinished(); }, 10));
    EXPECT_EQ(Lit(), before);
    EXPECT_EQ(Finishes(Log()), 1);
    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Door());
    EXPECT_TRUE(Door()->IsFinished());
}

} // namespace
} // namespace Velto::Test
