// The Extras' ladder played by SDL input: three presses pull the three nails out (each
// nail's scenario hides it and counts it, the last one out finishes the minigame whatever the
// order), the bare ladder is a golden, and the saved game keeps the nails out and the ladder
// finished. A skip ends the ladder at once.
#include <gtest/gtest.h>

#include "minigames/pack_a/ladder_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <array>
#include <string>

namespace Velto::Test {
namespace {

// The second tile of the Extras' second page: the page at (132, 60), tiles 96 x 72.
constexpr int kLadderTileX = 132 + 160 + 48, kLadderTileY = 60 + 160 + 36;
// The nails' centres, where the rungs meet the rails.
constexpr int kNailX[] = {432, 592, 432};
constexpr int kNailY[] = {240, 400, 560};

class LadderPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Ladder", kLadderTileX, kLadderTileY, "Scene.Ladder", 2); }
    std::shared_ptr<CLadderMinigame> Ladder() const { return DynamicCast<CLadderMinigame>(Minigame()); }
    std::string Nails() const {
        std::string text;
        for (int n = 1; n <= 3; ++n)
            text += Shown("Scene.Nail " + std::to_string(n)) ? "|" : ".";
        return text;
    }
    static void ExpectColour(const std::array<int, 3>& pixel, int rgb) {
        EXPECT_NEAR(pixel[0], (rgb >> 16) & 0xFF, 6);
        EXPECT_NEAR(pixel[1], (rgb >> 8) & 0xFF, 6);
        EXPECT_NEAR(pixel[2], rgb & 0xFF, 6);
    }
};

TEST_F(LadderPlayTest, ThreePressesPullTheNailsAndTheSavedGameKeepsTheBareLadder) {
    if (!Open())
        return;
    const auto ladder = Ladder();
    ASSERT_TRUE(ladder);
    EXPECT_TRUE(ladder->IsActive());
    EXPECT_FALSE(ladder->GetNailHolders().empty());
    EXPECT_EQ(Nails(), "|||");
    Settle();
    // A nail head, worked out apart from the renderer: "#B8C0CC" at its centre.
    ExpectColour(PixelAt(kNailX[0], kNailY[0]), 0xB8C0CC);
    for (int n = 0; n < 2; ++n) {
        Click(kNailX[n], kNailY[n]);
        Frames(2);
        EXPECT_FALSE(ladder->IsFinished()) << "nail " << n + 1;
    }
    EXPECT_EQ(Nails(), "..|");
    EXPECT_TRUE(Log().empty());
    Click(kNailX[2], kNailY[2]);
    EXPECT_TRUE(FramesUntil([&] { return ladder->IsFinished(); }, 20));
    EXPECT_EQ(Nails(), "...");
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("ladder_bare");
    // Where the first nail was, the wood of the rung's joint shows: "#8B5A2B".
    ExpectColour(PixelAt(kNailX[0], kNailY[0]), 0x8B5A2B);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Ladder();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Nails(), "...");
    EXPECT_TRUE(Log().empty()) << "a finished ladder is not started again";
    ExpectFrame("ladder_bare");
}

// Out of order, and with a save and a reload between two pulls: only the last nail out finishes
// the ladder and shows "Solved".
TEST_F(LadderPlayTest, OnlyTheLastNailOutFinishesTheLadderInAnyOrder) {
    if (!Open())
        return;
    Settle();
    const int order[] = {2, 0, 1};
    const char* const left[] = {"||.", ".|.", "..."};
    for (int step = 0; step < 3; ++step) {
        const int n = order[step];
        Click(kNailX[n], kNailY[n]);
        Frames(2);
        if (step < 2) {
            Settle();
            EXPECT_EQ(Nails(), left[step]) << "step " << step;
            EXPECT_FALSE(Ladder()->IsFinished()) << "nails still in: " << Nails();
            EXPECT_FALSE(Shown("Scene.Solved")) << "nails still in: " << Nails();
            EXPECT_TRUE(Log().empty()) << "nails still in: " << Nails();
        }
        if (step == 0) {
            ASSERT_TRUE(SaveAndReload()) << Current();
            ASSERT_TRUE(Ladder());
            EXPECT_EQ(Nails(), "||.") << "the saved game keeps the bottom nail out";
            Settle();
        }
    }
    EXPECT_TRUE(FramesUntil([&] { return Ladder()->IsFinished(); }, 20));
    EXPECT_EQ(Nails(), "...");
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
}

TEST_F(LadderPlayTest, ASkipFinishesTheLadderAtOnce) {
    if (!Open())
        return;
    const auto ladder = Ladder();
    ASSERT_TRUE(ladder);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return ladder->IsFinished(); }, 5));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
    EXPECT_EQ(Nails(), "|||") << "the skip pulls no nail";
}

} // namespace
} // namespace Velto::Test
