// The Extras' two safes, dialled by the mouse through the real input path. The safe: drags
// round the dial's centre, each settling into a notch and entering its direction and digit
// on a plate; a wrong sequence spins the dial back to 0 by itself, the right one finishes the
// safe, and a save and load keeps the entries. Its skip forces the combination, and its
// button spins the dial back. The old safe: the dial held and carried round, one way a turn,
// each release entering the digit at the mark.
#include <gtest/gtest.h>

#include "minigames/framework/base_minigame.h"
#include "minigames/locks/new_safe_lock_minigame.h"
#include "minigames/locks/safe_lock.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"
#include "widgets/label.h"

#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fifth page's tiles at (288, 416) and (416, 416) of the panel at (132, 60).
constexpr int kSafeTileX = 132 + 288 + 48, kSafeTileY = 60 + 416 + 36;
constexpr int kOldSafeTileX = 132 + 416 + 48, kOldSafeTileY = 60 + 416 + 36;
// Both dials turn about (512, 330); the pointer goes round at 120 pixels from it.
constexpr float kDialX = 512.0f, kDialY = 330.0f, kDemoDialRadius = 120.0f;
constexpr float kDemoDialStep = 6.2831855f / 10.0f;

std::string SafeText(const std::shared_ptr<CHierarchyObject>& object, const char* field) {
    const auto property = object ? object->FindProperty(field, "") : nullptr;
    return property ? property->GetText() : std::string("missing");
}

class SafesGame : public PuzzleGame {
protected:
    // The pointer at this angle about the dial, as the dials read it: 0 straight below the
    // centre, growing counter-clockwise on screen.
    static int PointerX(float angle) { return static_cast<int>(std::lround(kDialX + kDemoDialRadius * std::sin(angle))); }
    static int PointerY(float angle) { return static_cast<int>(std::lround(kDialY + kDemoDialRadius * std::cos(angle))); }
    // Pressed below the centre, carried round by the turn (positive is clockwise) in moves of
    // at most 0.1 radians, a frame each, and released there.
    void DialDrag(float turn) {
        float angle = 0.0f;
        Button(PointerX(angle), PointerY(angle), true);
        const int moves = static_cast<int>(std::ceil(std::fabs(turn) / 0.1f));
        for (int k = 1; k <= moves; ++k) {
            angle = -turn * static_cast<float>(k) / static_cast<float>(moves);
            MoveTo(PointerX(angle), PointerY(angle));
        }
        Button(PointerX(angle), PointerY(angle), false);
    }
    std::string Plates(const std::string& path) const {
        std::string text;
        for (int k = 1; k <= 5; ++k) {
            const auto label = Find<CLabel>(path + ".Entry " + std::to_string(k));
            const std::string shown = label ? label->GetText() : std::string("?");
            text += (text.empty() ? "" : " ") + (shown.empty() ? std::string("-") : shown);
        }
        return text;
    }
};

class SteelSafePlayTest : public SafesGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Safe", kSafeTileX, kSafeTileY, "Scene.Safe", 5); }
    std::shared_ptr<CNewSafeLockMinigame> Dial() const { return Find<CNewSafeLockMinigame>("Scene.Safe.Dial"); }
    // One turn by steps, then its settle.
    bool Enter(int steps) {
        DialDrag(static_cast<float>(steps) * kDemoDialStep);
        return FramesUntil([&] { return !Dial()->IsSettling(); }, 60);
    }
    std::string Plates() const { return SafesGame::Plates("Scene"); }
};

TEST_F(SteelSafePlayTest, AWrongSequenceSpinsTheDialBackAndTheRightOneFinishesTheSafe) {
    if (!Open())
        return;
    const auto dial = Dial();
    ASSERT_TRUE(dial);
    EXPECT_EQ(SafeText(dial, "Solution2_0") + " " + SafeText(dial, "Solution2_4"), "-5 -2");
    // Left 5 first: the wrong sequence, which the scene answers with the spin back to 0.
    for (const int steps : {-5, -7, 5, -4, 2}) {
        ASSERT_TRUE(Enter(steps)) << steps;
        if (!dial->IsResetting())
            EXPECT_NEAR(std::remainder(dial->GetRotation() + static_cast<float>(dial->GetCurrentStep()) * kDemoDialStep,
                                       6.2831855f),
                        0.0f, 1e-3f);
    }
    EXPECT_TRUE(dial->IsResetting()) << "OnWrongSequenceCompleted calls Reset";
    EXPECT_EQ(Plates(), "- - - - -");
    EXPECT_EQ(dial->GetEnteredLength(), 0);
    EXPECT_FALSE(dial->IsLocked());
    EXPECT_TRUE(FramesUntil([&] { return !dial->IsResetting(); }, 120));
    EXPECT_EQ(dial->GetRotation(), 0.0f);
    EXPECT_FALSE(Minigame()->IsFinished());
    EXPECT_TRUE(Log().empty());

    // A short drag under half a step enters nothing.
    ASSERT_TRUE(Enter(0));
    DialDrag(0.3f * kDemoDialStep);
    EXPECT_TRUE(FramesUntil([&] { return !dial->IsSettling(); }, 60));
    EXPECT_EQ(dial->GetEnteredLength(), 0);

    for (const int steps : {5, -7, 5, -4, 2})
        ASSERT_TRUE(Enter(steps)) << steps;
    EXPECT_EQ(Plates(), "R5 L2 R7 L1 R9");
    EXPECT_TRUE(dial->IsLocked());
    EXPECT_EQ(dial->GetCurrentStep(), 9);
    EXPECT_TRUE(FramesUntil([&] { return Minigame()->IsFinished(); }, 10));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved"));
    Frames(2);
    ExpectFrame("safe_solved");
    // From the picture script: the door, the red mark and the plates' strip.
    ExpectColour(PixelAt(300, 100), 0x4A525E);
    ExpectColour(PixelAt(512, 132), 0xC0392B);
    ExpectColour(PixelAt(320, 604), 0x1B1E24);

    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Dial());
    EXPECT_EQ(SafeText(Dial(), "Entered Length"), "5");
    EXPECT_EQ(SafeText(Dial(), "Current Step"), "9");
    EXPECT_EQ(SafeText(Dial(), "Is locked"), "1");
    EXPECT_NEAR(Dial()->GetRotation(), -9 * kDemoDialStep, 1e-4f) << "rebuilt from the digit";
    EXPECT_EQ(Plates(), "R5 L2 R7 L1 R9");
    EXPECT_EQ(SafeText(Minigame(), "Finished"), "1");
    EXPECT_TRUE(Log().empty());
}

TEST_F(SteelSafePlayTest, ASkipForcesTheCombinationWithoutTurningTheDial) {
    if (!Open())
        return;
    ASSERT_TRUE(Dial());
    ASSERT_TRUE(Enter(-3));
    EXPECT_EQ(Plates(), "L3 - - - -");
    const float turned = Dial()->GetRotation();
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_EQ(Plates(), "R5 L2 R7 L1 R9");
    EXPECT_TRUE(Dial()->IsLocked());
    EXPECT_EQ(Dial()->GetRotation(), turned);
    EXPECT_TRUE(Minigame()->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

TEST_F(SteelSafePlayTest, TheButtonSpinsTheDialBackTheShorterWayAndClearsThePlates) {
    if (!Open())
        return;
    const auto dial = Dial();
    ASSERT_TRUE(dial);
    ASSERT_TRUE(Enter(-3));
    ASSERT_TRUE(Enter(7));
    EXPECT_EQ(Plates(), "L3 R6 - - -");
    EXPECT_NEAR(dial->GetRotation(), 4 * kDemoDialStep, 1e-3f);
    // The button's centre, 880:680 and 96 x 48 in the map.
    Reset(880 + 48, 680 + 24);
    EXPECT_EQ(Plates(), "- - - - -");
    EXPECT_TRUE(dial->IsResetting());
    EXPECT_LT(dial->GetResetAngle(), 0.0f) << "from 144 degrees back counter-clockwise";
    float previous = dial->GetRotation();
    bool oneWay = true;
    EXPECT_TRUE(FramesUntil(
        [&] {
            oneWay = oneWay && dial->GetRotation() <= previous;
            previous = dial->GetRotation();
            return !dial->IsResetting();
        },
        90));
    EXPECT_TRUE(oneWay);
    EXPECT_EQ(dial->GetRotation(), 0.0f);
    EXPECT_EQ(dial->GetEnteredLength(), 0);
    ASSERT_TRUE(Enter(-1));
    EXPECT_EQ(Plates(), "L1 - - - -");
    EXPECT_FALSE(Minigame()->IsFinished());
    EXPECT_TRUE(Log().empty());
}

// Closed on the frame the first turn is let go, while the dial settles into its notch: the
// reloaded safe is dialled on from the entries it kept, and finishes.
TEST_F(SteelSafePlayTest, ASafeClosedWhileTheDialSettlesIsSolvedOnTheReloadedGame) {
    if (!Open())
        return;
    const auto next = [this](SMove& move) {
        constexpr int kTurns[5] = {5, -7, 5, -4, 2};
        const int entered = Dial() ? Dial()->GetEnteredLength() : 5;
        if (entered >= 5)
            return false;
        const int steps = kTurns[entered];
        move = {"the dial by " + std::to_string(steps), PointerX(0.0f), PointerY(0.0f)};
        // Near half a step past the notch, which the dial settles back into.
        const float turn = static_cast<float>(steps) + (steps > 0 ? 0.45f : -0.45f);
        move.play = [this, turn] { DialDrag(turn * kDemoDialStep); };
        return true;
    };
    SolveWithAReloadMidMove(next, [this] { return Dial() && (Dial()->IsSettling() || Dial()->IsResetting()); }, 120);
    EXPECT_EQ(Plates(), "R5 L2 R7 L1 R9");
    ASSERT_TRUE(Dial());
    EXPECT_TRUE(Dial()->IsLocked());
}

class OldSafePlayTest : public SafesGame {
protected:
    bool Open() { return OpenPuzzle("PZ_OldSafe", kOldSafeTileX, kOldSafeTileY, "Scene.Old safe", 5); }
    std::shared_ptr<CSafeLock> Dial() const { return Find<CSafeLock>("Scene.Old safe.Dial"); }
    std::string Plates() const { return SafesGame::Plates("Scene"); }
};

TEST_F(OldSafePlayTest, TheDialHeldAndCarriedRoundEntersTheCombinationAndFinishesTheSafe) {
    if (!Open())
        return;
    const auto dial = Dial();
    ASSERT_TRUE(dial);
    const float pi = 3.1415927f;
    // Right to 9, left to 5, right to 8, left to 2 and right past the whole turn to 0.
    DialDrag(0.6f * kDemoDialStep);
    EXPECT_EQ(Plates(), "R9 - - - -");
    EXPECT_EQ(dial->GetCurrentNotch(), 1);
    DialDrag(-(kDemoDialStep + pi));
    DialDrag(pi + 2 * kDemoDialStep);
    DialDrag(-(2 * kDemoDialStep + 2 * pi - 8 * kDemoDialStep));
    EXPECT_EQ(Plates(), "R9 L5 R8 L2 -");
    EXPECT_FALSE(Minigame()->IsFinished());
    DialDrag(2.3f * kDemoDialStep);
    EXPECT_EQ(Plates(), "R9 L5 R8 L2 R0");
    EXPECT_TRUE(FramesUntil([&] { return Minigame()->IsFinished(); }, 10));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Frames(2);
    ExpectFrame("old_safe_solved");
    ExpectColour(PixelAt(300, 100), 0x2F4A3A);
    ExpectColour(PixelAt(512, 132), 0xE9C46A);
    ExpectColour(PixelAt(320, 604), 0x16241B);
    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_EQ(SafeText(Minigame(), "Finished"), "1");
    EXPECT_EQ(Plates(), "R9 L5 R8 L2 R0") << "the plates keep their texts";
}

// Closed with the dial held half-way through its first turn: on the reloaded game the dial is
// carried round from the start, turn by turn, and the safe finishes.
TEST_F(OldSafePlayTest, ASafeClosedWithItsDialHeldIsSolvedOnTheReloadedGame) {
    if (!Open())
        return;
    const float pi = 3.1415927f;
    const float turns[5] = {0.6f * kDemoDialStep, -(kDemoDialStep + pi), pi + 2 * kDemoDialStep,
                            -(2 * kDemoDialStep + 2 * pi - 8 * kDemoDialStep), 2.3f * kDemoDialStep};
    bool pressed = false;
    const auto next = [this, &pressed, &turns](SMove& move) {
        const int entered = Dial() ? Dial()->GetEnteredLength() : 5;
        if (entered >= 5)
            return false;
        const float turn = turns[entered];
        move = {"the dial, turn " + std::to_string(entered + 1), PointerX(0.0f), PointerY(0.0f)};
        if (!pressed) {
            // Pressed and carried half the turn; the game closes with the button still down.
            pressed = true;
            move.play = [this, turn] {
                Button(PointerX(0.0f), PointerY(0.0f), true);
                for (int k = 1; k <= 3; ++k)
                    MoveTo(PointerX(-turn * k / 6.0f), PointerY(-turn * k / 6.0f));
            };
            return true;
        }
        move.play = [this, turn] { DialDrag(turn); };
        return true;
    };
    SolveWithAReloadMidMove(next, [this] { return Dial() && Dial()->IsPressed(); });
    EXPECT_EQ(Plates(), "R9 L5 R8 L2 R0");
}

TEST_F(OldSafePlayTest, ACounterClockwiseFirstTurnBreaksTheSequenceAndTheButtonStartsAgain) {
    if (!Open())
        return;
    const auto dial = Dial();
    ASSERT_TRUE(dial);
    // Clockwise half a step, then back: the ratchet holds on notch 1.
    Button(PointerX(0.0f), PointerY(0.0f), true);
    for (int k = 1; k <= 4; ++k)
        MoveTo(PointerX(-0.1f * k), PointerY(-0.1f * k));
    EXPECT_EQ(dial->GetCurrentNotch(), 1);
    for (int k = 3; k >= -2; --k)
        MoveTo(PointerX(-0.1f * k), PointerY(-0.1f * k));
    EXPECT_EQ(dial->GetCurrentNotch(), 1);
    Button(PointerX(0.2f), PointerY(0.2f), false);
    EXPECT_EQ(Plates(), "R9 - - - -");
    Reset(880 + 48, 680 + 24);
    EXPECT_EQ(Plates(), "- - - - -");
    EXPECT_EQ(dial->GetRotation(), 0.0f);
    // Left first breaks the sequence: five entries and no finish.
    DialDrag(-2.2f * kDemoDialStep);
    for (const float turn : {1.0f, -1.0f, 1.0f, -1.0f})
        DialDrag(turn * 0.7f * kDemoDialStep);
    EXPECT_EQ(dial->GetEnteredLength(), 5);
    EXPECT_EQ(Plates().substr(0, 2), "L2") << "notch 8";
    Frames(5);
    EXPECT_FALSE(Minigame()->IsFinished());
    EXPECT_TRUE(Log().empty());
}

} // namespace
} // namespace Velto::Test
