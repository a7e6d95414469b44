// The Extras' standalone puzzles played by SDL input. Linked buttons: the tile opens five
// unlit lamps; the three presses of the one solution light them all and finish the board,
// which keeps every lamp lit over a save; the HUD's skip lights them too. Shooting range: the
// rows are scrolled into the frame by their arrows and three shots fell the nine cowboys; the
// board stays won over a save; the puzzle's reset button changes nothing, "Again" starts over.
#include <gtest/gtest.h>

#include "hierarchy/gfx_interfaces.h"
#include "minigames/standalone/shooting_range_minigame.h"
#include "minigames/standalone/toggle_linked_buttons_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

namespace Velto::Test {
namespace {

// The fifth tile of the Extras' page: the page at (132, 60), the tile at (544, 32), 96 x 72.
constexpr int kLinkedTileX = 132 + 544 + 48, kLinkedTileY = 60 + 32 + 36;
// The board at (272, 324): lamps of 80 x 80 from (16, 20), 96 apart.
constexpr int kLampsX = 272, kLampsY = 324;
const std::string kLamps = "ABCDE";

int LampX(char lamp) { return kLampsX + 16 + 96 * static_cast<int>(kLamps.find(lamp)) + 40; }
constexpr int kLampY = kLampsY + 20 + 40;

class LinkedButtonsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_LinkedButtons", kLinkedTileX, kLinkedTileY, "Scene.Lamps"); }
    std::shared_ptr<CToggleLinkedButtonsMinigame> Board() const {
        return DynamicCast<CToggleLinkedButtonsMinigame>(Minigame());
    }
    std::shared_ptr<CLinkedToggleButton> Lamp(char lamp) const {
        return Find<CLinkedToggleButton>(std::string("Scene.Lamps.Lamp ") + lamp);
    }
    std::string Lit() const {
        std::string lit;
        for (const char lamp : kLamps)
            if (const auto button = Lamp(lamp); button && button->IsToggled())
                lit += lamp;
        return lit;
    }
    void Press(char lamp) {
        Click(LampX(lamp), kLampY);
        Frames(2);
    }
    void ExpectAllLitAndShownDown() const {
        EXPECT_EQ(Lit(), kLamps);
        for (const char lamp : kLamps) {
            const auto button = Lamp(lamp);
            ASSERT_TRUE(button && button->GetDownImage()) << lamp;
            EXPECT_TRUE(button->GetDownImage()->IsVisible()) << lamp;
            EXPECT_FALSE(button->GetUpImage()->IsVisible()) << lamp;
        }
    }
};

TEST_F(LinkedButtonsPlayTest, ThreePressesLightEveryLampAndTheLitBoardIsSaved) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsActive());
    ASSERT_EQ(board->GetButtons().size(), 5u);
    EXPECT_EQ(Lit(), "");

    // C is wired to B and E, D to C and E, E to A and C.
    Press('C');
    EXPECT_EQ(Lit(), "BCE");
    Press('D');
    EXPECT_EQ(Lit(), "BD");
    EXPECT_FALSE(board->IsFinished());
    Press('E');
    EXPECT_TRUE(board->IsFinished()) << "the completing press finishes at once";
    ExpectAllLitAndShownDown();
    Press('A');
    EXPECT_EQ(Lit(), kLamps) << "a finished board takes no press";
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved")) << "the board says it is solved, as the others do";
    ExpectFrame("linked_buttons_solved");
    // The lit lamp's yellow, worked out apart from the renderer: "#FFD34E" at (50, 50) of the
    // third lamp's picture.
    const std::array<int, 3> lit = PixelAt(kLampsX + 16 + 192 + 50, kLampsY + 20 + 50);
    EXPECT_NEAR(lit[0], 0xFF, 4);
    EXPECT_NEAR(lit[1], 0xD3, 4);
    EXPECT_NEAR(lit[2], 0x4E, 4);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    ExpectAllLitAndShownDown();
    EXPECT_TRUE(Log().empty()) << "a finished board is not started again";
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("linked_buttons_solved");
}

TEST_F(LinkedButtonsPlayTest, TheHudsSkipLightsEveryLamp) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    Press('A');
    EXPECT_EQ(Lit(), "ABD");
    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(board->IsFinished());
    ExpectAllLitAndShownDown();
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

// The sixth tile, the first of the page's second row: at (32, 160), 96 x 72.
constexpr int kRangeTileX = 132 + 32 + 48, kRangeTileY = 60 + 160 + 36;
// The board at (112, 120): rows 120 apart; in row r at shift k, cowboy j stands at
// 306 + 66 j + 100 (s_r - k), 20 below the row's top, 60 x 80; the frame spans 300 to 500.
constexpr int kRangeX = 112, kRangeY = 120;
constexpr int kStepsToFrame[3] = {1, 2, 0};
constexpr int kAgainX = kRangeX + 560 + 48, kAgainY = kRangeY + 366 + 24;
constexpr int kRangeResetX = 928, kRangeResetY = 704;

int ScrollX() { return kRangeX - 100 + 40; }
int ScrollY(int row) { return kRangeY + 120 * row + 30 + 30; }

class ShootingRangePlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_ShootingRange", kRangeTileX, kRangeTileY, "Scene.Range"); }
    std::shared_ptr<CShootingRangeMinigame> Range() const { return DynamicCast<CShootingRangeMinigame>(Minigame()); }
    std::shared_ptr<CCowboyRow> Row(int row) const {
        return Find<CCowboyRow>("Scene.Range.Row " + std::to_string(row + 1));
    }
    std::shared_ptr<CCowboy> CowboyAt(int row, int cowboy) const {
        return Find<CCowboy>("Scene.Range.Row " + std::to_string(row + 1) + ".Cowboy " + std::to_string(cowboy + 1));
    }
    void Scroll(int row) {
        Click(ScrollX(), ScrollY(row));
        const auto range = Range();
        EXPECT_TRUE(range->IsAnyRowFlying()) << "row " << row;
        EXPECT_TRUE(FramesUntil([&] { return !range->IsAnyRowFlying(); }, 60)) << "row " << row;
        Frames(2);
    }
    // At the middle cowboy's centre, wherever its row stands now.
    void ShootMiddle(int row) {
        const auto cowboy = CowboyAt(row, 1);
        const vec2 at = cowboy->GetPositionAbsolute();
        Click(static_cast<int>(at.x) + 30, static_cast<int>(at.y) + 40);
        Frames(2);
    }
    int Killed() const {
        int killed = 0;
        for (int row = 0; row < 3; ++row)
            for (int cowboy = 0; cowboy < 3; ++cowboy)
                killed += CowboyAt(row, cowboy)->IsKilled() ? 1 : 0;
        return killed;
    }
};

TEST_F(ShootingRangePlayTest, ScrollsAndThreeShotsFellTheNineCowboysAndTheWonBoardIsSaved) {
    if (!Open())
        return;
    const auto range = Range();
    ASSERT_TRUE(range);
    EXPECT_TRUE(range->IsActive());
    ASSERT_EQ(range->GetCowboys().size(), 9u);
    EXPECT_EQ(range->GetBulletsLeft(), 4);
    EXPECT_EQ(range->GetCowboysLeft(), 9);

    for (int row = 0; row < 3; ++row) {
        for (int step = 0; step < kStepsToFrame[row]; ++step)
            Scroll(row);
        EXPECT_EQ(Row(row)->GetCurrentShift(), kStepsToFrame[row]);
        ShootMiddle(row);
        EXPECT_EQ(Killed(), 3 * (row + 1)) << "row " << row;
        EXPECT_TRUE(Row(row)->IsScrollLocked());
        for (int cowboy = 0; cowboy < 3; ++cowboy)
            EXPECT_FALSE(Shown("Scene.Range.Row " + std::to_string(row + 1) + ".Cowboy " + std::to_string(cowboy + 1)));
    }
    EXPECT_TRUE(range->IsFinished());
    EXPECT_EQ(range->GetCowboysLeft(), 0);
    EXPECT_EQ(range->GetBulletsLeft(), 1);
    EXPECT_EQ(Find<CPanel>("Scene.Range.Counter")->GetTextureName(), "range_count_0.png");
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    ExpectFrame("shooting_range_solved");
    // The bullet left, worked out apart from the renderer: "#C9A227" at (14, 30) of its picture.
    const std::array<int, 3> brass = PixelAt(kRangeX + 20 + 14, kRangeY + 370 + 30);
    EXPECT_NEAR(brass[0], 0xC9, 4);
    EXPECT_NEAR(brass[1], 0xA2, 4);
    EXPECT_NEAR(brass[2], 0x27, 4);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Range();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(reloaded->GetCowboysLeft(), 0);
    EXPECT_EQ(Killed(), 9);
    EXPECT_TRUE(Log().empty()) << "a finished board is not started again";
    ExpectFrame("shooting_range_solved");
}

TEST_F(ShootingRangePlayTest, ThePuzzlesResetChangesNothingAndAgainStartsOver) {
    if (!Open())
        return;
    const auto range = Range();
    ASSERT_TRUE(range);
    Scroll(0);
    ShootMiddle(0);
    ASSERT_EQ(Killed(), 3);
    // A miss: the frame's empty lower part.
    Click(kRangeX + 300 + 100, kRangeY + 345);
    Frames(2);
    EXPECT_EQ(range->GetBulletsLeft(), 2);
    Reset(kRangeResetX, kRangeResetY);
    Frames(2);
    EXPECT_EQ(range->GetBulletsLeft(), 2);
    EXPECT_EQ(Killed(), 3);
    EXPECT_EQ(Row(0)->GetCurrentShift(), 1);
    EXPECT_TRUE(Log().empty());
    Click(kAgainX, kAgainY);
    Frames(2);
    EXPECT_EQ(range->GetBulletsLeft(), 4);
    EXPECT_EQ(range->GetCowboysLeft(), 9);
    EXPECT_EQ(Killed(), 0);
    EXPECT_EQ(Row(0)->GetCurrentShift(), 0);
    EXPECT_FALSE(Row(0)->IsScrollLocked());
    EXPECT_TRUE(Shown("Scene.Range.Row 1.Cowboy 2"));
    EXPECT_FALSE(range->IsFinished());
}

// The pages of tiles: each page's arrow turns to the next, whose arrow turns back; the
// "Puzzles" button always shows the first page alone.
using PuzzlePagesTest = PuzzleGame;

TEST_F(PuzzlePagesTest, TheArrowsTurnBetweenThePagesAndThePuzzlesButtonShowsTheFirst) {
    constexpr int kPages = 6;
    if (!OpenPuzzlesPage(kPages))
        return;
    const char* const pages[] = {"Scene.Puzzles", "Scene.Puzzles 2", "Scene.Puzzles 3", "Scene.Puzzles 4",
                                 "Scene.Puzzles 5", "Scene.Puzzles 6"};
    const auto onlyShown = [&](int shown) {
        for (int page = 0; page < kPages; ++page)
            EXPECT_EQ(Shown(pages[page]), page == shown) << pages[page];
    };
    onlyShown(kPages - 1);
    // The previous page's arrow at (132 + 16 + 32, 60 + 504 + 22), back to the first page.
    for (int page = kPages - 2; page >= 0; --page) {
        Click(180, 586);
        Frames(2);
        onlyShown(page);
    }
    for (int page = 1; page < kPages; ++page) {
        Click(kNextPageX, kNextPageY);
        Frames(2);
        onlyShown(page);
    }
    Click(kPuzzlesButtonX, kPuzzlesButtonY);
    Frames(2);
    onlyShown(0);
}

} // namespace
} // namespace Velto::Test
