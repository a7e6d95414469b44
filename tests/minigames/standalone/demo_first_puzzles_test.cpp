// The Extras' standalone puzzles played by SDL input. Linked buttons: the tile opens five
// unlit lamps; the three presses of the one solution light them all and finish the board,
// which keeps every lamp lit over a save; the HUD's skip lights them too.
#include <gtest/gtest.h>

#include "hierarchy/gfx_interfaces.h"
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
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device, or the road to the puzzle failed: " << Current();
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
    ExpectFrame("linked_buttons_solved");
}

TEST_F(LinkedButtonsPlayTest, TheHudsSkipLightsEveryLamp) {
    if (!Open())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device, or the road to the puzzle failed: " << Current();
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

} // namespace
} // namespace Velto::Test
