// The token labyrinth in the demo, opened from the fourth Puzzles page and played by SDL
// clicks on its arrows: the solving sequence with a save and reload between two presses, a
// press while the tokens fly, the solved board against its golden, a reset midway, and the skip.
#include <gtest/gtest.h>

#include "minigames/labyrinths/gl_pathpoint_m2.h"
#include "minigames/labyrinths/labyrinth_mg_token.h"
#include "minigames/labyrinths/labyrinth_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"
#include "widgets/button.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Velto::Test {
namespace TokenLabyrinthDemoTests {
namespace {

// The fourth page's tile at (544, 288).
constexpr int kTileX = 132 + 544 + 48, kTileY = 60 + 288 + 36;
// The arrows, 64 x 64, a cross round (880, 384); "Reset", 96 x 48 at (880, 680).
struct Arrow {
    int x, y;
};
constexpr Arrow kUpArrow{880, 320}, kRightArrow{944, 384}, kDownArrow{880, 448}, kLeftArrow{816, 384};
constexpr int kResetX = 928, kResetY = 704;
// Right, down, right, down, right, up, up: the red token lands on its mark with the fifth.
const std::vector<Arrow> kSolution{kRightArrow, kDownArrow, kRightArrow, kDownArrow, kRightArrow, kUpArrow, kUpArrow};
// Where the red and the blue token stand after each press of the solution ("!" final).
const std::vector<std::string> kStanding{"00 31", "10 31", "11 32", "21 32", "22! 33", "22! 23", "22! 13!"};

int Finishes(const std::vector<std::string>& log) {
    return static_cast<int>(std::count(log.begin(), log.end(), "trigger Minigame finished"));
}

class TokenLabyrinthPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_TokenLabyrinth", kTileX, kTileY, "Scene.Labyrinth", 4); }
    std::shared_ptr<CLabyrinthMinigame> Labyrinth() const { return DynamicCast<CLabyrinthMinigame>(Minigame()); }
    std::shared_ptr<CLabyrinthMGToken> Token(const char* colour) const {
        return Find<CLabyrinthMGToken>(std::string("Scene.Labyrinth.") + colour + " token");
    }
    // "rc" of each token's current point (from its name "Point rc"), "!" when final.
    std::string Standing() const {
        std::string text;
        for (const char* colour : {"Red", "Blue"}) {
            const auto token = Token(colour);
            const auto point = token ? token->GetCurrentPathpoint() : nullptr;
            text += text.empty() ? "" : " ";
            text += point ? point->GetName().substr(6) : "?";
            text += token && token->IsOnFinalPosition() ? "!" : "";
        }
        return text;
    }
    bool Still() const {
        const auto labyrinth = Labyrinth();
        if (!labyrinth || labyrinth->GetMovingTokenCount() != 0)
            return false;
        for (const char* colour : {"Red", "Blue"})
            if (const auto token = Token(colour); !token || token->IsFlightActive())
                return false;
        return true;
    }
    void Press(const Arrow& arrow) {
        Click(arrow.x, arrow.y);
        ASSERT_TRUE(FramesUntil([&] { return Still(); }, 40)) << arrow.x << "," << arrow.y;
    }
    void ExpectOnTheirPoints() const {
        for (const char* colour : {"Red", "Blue"}) {
            const auto token = Token(colour);
            ASSERT_TRUE(token) << colour;
            const auto point = token->GetCurrentPathpoint();
            ASSERT_TRUE(point) << colour;
            EXPECT_NEAR(token->GetPositionAbsolute().x, point->GetPositionAbsolute().x, 0.01f) << colour;
            EXPECT_NEAR(token->GetPositionAbsolute().y, point->GetPositionAbsolute().y, 0.01f) << colour;
        }
    }
};

TEST_F(TokenLabyrinthPlayTest, TheArrowsWalkBothTokensToTheirMarksAndTheLastLandingFinishes) {
    if (!Open())
        return;
    const auto labyrinth = Labyrinth();
    ASSERT_TRUE(labyrinth);
    ASSERT_EQ(labyrinth->GetTokens().size(), 2u);
    EXPECT_EQ(Standing(), "00 30");
    ExpectOnTheirPoints();
    for (std::size_t press = 0; press < kSolution.size(); ++press) {
        SCOPED_TRACE(press);
        if (press == 3) {
            ASSERT_TRUE(SaveAndReload()) << Current();
            ASSERT_TRUE(Labyrinth());
            EXPECT_EQ(Standing(), kStanding[2]) << "the saved places";
            ExpectOnTheirPoints();
        }
        Click(kSolution[press].x, kSolution[press].y);
        if (press == 0) {
            // The move's sound plays, and the locked arrows let a second press fall through.
            EXPECT_TRUE(Playing("Token_Move.snd"));
            ASSERT_TRUE(Labyrinth()->GetButton(1));
            EXPECT_TRUE(Labyrinth()->GetButton(1)->IsNoInput());
            Click(kRightArrow.x, kRightArrow.y);
        }
        ASSERT_TRUE(FramesUntil([&] { return Still(); }, 40));
        EXPECT_EQ(Standing(), kStanding[press]);
        ExpectOnTheirPoints();
        EXPECT_EQ(Labyrinth()->IsFinished(), press + 1 == kSolution.size());
    }
    EXPECT_EQ(Finishes(Log()), 1);
    for (std::int32_t direction = 0; direction < CLabyrinthMinigame::kDirections; ++direction)
        EXPECT_FALSE(Labyrinth()->GetButton(direction)->IsNoInput()) << "unlocked by the last landing";
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("token_labyrinth_solved");
    // Worked out apart from the renderer: the red token's face "#E63946" on its mark at
    // (572, 444), the blue one's "#4CC9F0" at (692, 324), the bare node "#778DA9" where the
    // red one started at (332, 204), and the board's plate "#14213D" in the wall between
    // (0, 0) and (0, 1) at (392, 204).
    ExpectColour(PixelAt(572, 444), 0xE63946, 12);
    ExpectColour(PixelAt(692, 324), 0x4CC9F0, 12);
    ExpectColour(PixelAt(332, 204), 0x778DA9, 12);
    ExpectColour(PixelAt(392, 204), 0x14213D, 12);
    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Labyrinth());
    EXPECT_TRUE(Labyrinth()->IsFinished());
    EXPECT_EQ(Standing(), "22! 13!");
    ExpectOnTheirPoints();
}

TEST_F(TokenLabyrinthPlayTest, AResetMidwayPutsTheTokensBackAndTheWholeSequenceSolvesItAgain) {
    if (!Open())
        return;
    ASSERT_TRUE(Labyrinth());
    Press(kSolution[0]);
    Press(kSolution[1]);
    EXPECT_EQ(Standing(), kStanding[1]);
    // Pressed while the tokens fly: the reset stops them where they stand and sends them home.
    Click(kSolution[2].x, kSolution[2].y);
    ASSERT_GT(Labyrinth()->GetMovingTokenCount(), 0);
    Reset(kResetX, kResetY);
    ASSERT_TRUE(FramesUntil([&] { return Still(); }, 40));
    EXPECT_EQ(Standing(), "00 30");
    ExpectOnTheirPoints();
    EXPECT_EQ(Labyrinth()->GetMovingTokenCount(), 0);
    Frames(12);
    EXPECT_EQ(Standing(), "00 30") << "no stopped flight lands later";
    ExpectOnTheirPoints();
    for (std::size_t press = 0; press < kSolution.size(); ++press) {
        SCOPED_TRACE(press);
        Click(kSolution[press].x, kSolution[press].y);
        EXPECT_TRUE(Labyrinth()->GetButton(0)->IsNoInput()) << "each press moves a token and locks the arrows";
        ASSERT_TRUE(FramesUntil([&] { return Still(); }, 40));
        EXPECT_EQ(Standing(), kStanding[press]);
    }
    EXPECT_TRUE(Labyrinth()->IsFinished());
    EXPECT_EQ(Finishes(Log()), 1);
}

TEST_F(TokenLabyrinthPlayTest, TheSkipSendsBothTokensHomeAndFinishes) {
    if (!Open())
        return;
    ASSERT_TRUE(Labyrinth());
    Press(kSolution[0]);
    ASSERT_TRUE(Skip());
    ASSERT_TRUE(FramesUntil([&] { return Labyrinth()->IsFinished(); }, 10));
    EXPECT_EQ(Standing(), "22! 13!");
    ExpectOnTheirPoints();
    EXPECT_EQ(Labyrinth()->GetMovingTokenCount(), 0);
    EXPECT_EQ(Finishes(Log()), 1);
    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Labyrinth());
    EXPECT_TRUE(Labyrinth()->IsFinished());
    EXPECT_EQ(Standing(), "22! 13!");
}

} // namespace
} // namespace TokenLabyrinthDemoTests
} // namespace Velto::Test
