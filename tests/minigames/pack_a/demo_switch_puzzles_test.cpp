// The Extras' wires and lights played by SDL input. On the wires an over-full move first
// flashes the red frame and drops every switch back, then the two switches that give each lamp
// one wire solve it; a skip sets the switches of the solution. On the lights the presses are
// found by elimination over GF(2) from the board as dealt; a reset restores the start.
// Each solved board is a golden and a save keeps it.
#include <gtest/gtest.h>

#include "minigames/pack_a/buttons_minigame.h"
#include "minigames/pack_a/crossed_wires_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"
#include "widgets/toggle_button.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The tiles at (544, 416) of the first page and (32, 160) of the second.
constexpr int kWiresTileX = 132 + 544 + 48, kWiresTileY = 60 + 416 + 36;
constexpr int kLightsTileX = 132 + 32 + 48, kLightsTileY = 60 + 160 + 36;
// The switches' centres, 64 x 96 from (312, 480), (480, 480) and (648, 480).
constexpr int kSwitchY = 528;
constexpr int kSwitchX[3] = {344, 512, 680};

class WiresPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Wires", kWiresTileX, kWiresTileY, "Scene.Wires"); }
    std::shared_ptr<CCrossedWiresMinigame> Wires() const { return DynamicCast<CCrossedWiresMinigame>(Minigame()); }
    std::shared_ptr<CCrossedWiresMGButton> Switch(char name) const {
        return Find<CCrossedWiresMGButton>(std::string("Scene.Wires.Switch ") + name);
    }
    std::shared_ptr<CCrossedWiresMGElement> Lamp(int number) const {
        return Find<CCrossedWiresMGElement>("Scene.Wires.Lamp " + std::to_string(number));
    }
    std::string Counts() const {
        std::string text;
        for (int lamp = 1; lamp <= 3; ++lamp)
            text += std::to_string(Lamp(lamp)->GetActiveConnections());
        return text;
    }
    std::string Checked() const {
        std::string text;
        for (char name : {'A', 'B', 'C'})
            text += Switch(name)->IsChecked() ? name : '-';
        return text;
    }
    bool Flip(int index) {
        Click(kSwitchX[index], kSwitchY);
        return FramesUntil([&] { return Wires()->AcceptsInput() || Wires()->IsFinished(); }, 120);
    }
};

TEST_F(WiresPlayTest, AnOverloadDropsTheSwitchesThenOneWirePerLampSolvesAndTheSavedGameKeepsIt) {
    if (!Open())
        return;
    const auto wires = Wires();
    ASSERT_TRUE(wires);
    ASSERT_TRUE(Flip(0));
    EXPECT_EQ(Checked(), "A--");
    EXPECT_EQ(Counts(), "110");
    // The second switch gives the middle lamp a second wire.
    Click(kSwitchX[1], kSwitchY);
    EXPECT_EQ(Counts(), "121");
    EXPECT_FALSE(wires->AcceptsInput());
    EXPECT_TRUE(FramesUntil([&] { return Shown("Scene.Red frame"); }, 60)) << "the flash after the fades";
    Click(kSwitchX[2], kSwitchY);
    EXPECT_EQ(Checked(), "AB-") << "no input during the flash";
    EXPECT_TRUE(FramesUntil([&] { return wires->AcceptsInput(); }, 120));
    EXPECT_FALSE(Shown("Scene.Red frame"));
    EXPECT_EQ(Checked(), "---");
    EXPECT_EQ(Counts(), "000");
    EXPECT_EQ(Lamp(2)->GetTextureName(), "wires_lamp_0.png");
    EXPECT_TRUE(Log().empty());

    ASSERT_TRUE(Flip(0));
    ASSERT_TRUE(Flip(2));
    EXPECT_TRUE(wires->IsFinished());
    EXPECT_EQ(Counts(), "111");
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("wires_solved");
    // Worked out apart from the renderer: the lit lamp's "#F2C744" in the middle of the glass of
    // the first lamp, 64 x 96 from (312, 200), its ellipse around (32, 36).
    const std::array<int, 3> glass = PixelAt(312 + 32, 200 + 36);
    EXPECT_NEAR(glass[0], 0xF2, 8);
    EXPECT_NEAR(glass[1], 0xC7, 8);
    EXPECT_NEAR(glass[2], 0x44, 8);

    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Wires());
    EXPECT_TRUE(Wires()->IsFinished());
    EXPECT_EQ(Checked(), "A-C");
    EXPECT_EQ(Counts(), "111");
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Lamp(1)->GetChildren().size(), 1u) << "one fade panel after the load";
    ExpectFrame("wires_solved");
}

TEST_F(WiresPlayTest, ASkipLightsEveryLampAndSetsTheSwitchesOfTheSolution) {
    if (!Open())
        return;
    const auto wires = Wires();
    ASSERT_TRUE(wires);
    ASSERT_TRUE(Flip(1));
    ASSERT_TRUE(Skip()) << Current();
    EXPECT_TRUE(FramesUntil([&] { return wires->IsFinished(); }, kSkipWaitFrames));
    EXPECT_TRUE(FramesUntil([&] { return wires->GetPendingFades() == 0; }, 60));
    EXPECT_EQ(Checked(), "A-C");
    EXPECT_EQ(Counts(), "111");
    for (int lamp = 1; lamp <= 3; ++lamp)
        EXPECT_EQ(Lamp(lamp)->GetTextureName(), "wires_lamp_1.png");
}

class LightsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Lights", kLightsTileX, kLightsTileY, "Scene.Lights", 2); }
    std::shared_ptr<CButtonsMinigame> Lights() const { return DynamicCast<CButtonsMinigame>(Minigame()); }
    std::shared_ptr<CToggleButton> Light(int row, int column) const {
        return Find<CToggleButton>("Scene.Lights.Light " + std::to_string(row) + std::to_string(column));
    }
    std::string Pattern() const {
        std::string text;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                text += Light(row, column)->IsToggled() ? '*' : '.';
        return text;
    }
    void Press(int cell) { Click(352 + 112 * (cell % 3) + 40, 200 + 112 * (cell / 3) + 40); }
    // The presses that turn every light on: a press flips its cell and the cells beside it, so
    // over GF(2) the presses x solve A x = 1 + s for the start s.
    static std::vector<int> Solution(const std::string& pattern) {
        std::array<std::array<int, 10>, 9> rows{};
        for (int cell = 0; cell < 9; ++cell) {
            const int r = cell / 3, c = cell % 3;
            for (int other = 0; other < 9; ++other) {
                const int orow = other / 3, ocol = other % 3;
                rows[cell][other] = (std::abs(orow - r) + std::abs(ocol - c)) <= 1 ? 1 : 0;
            }
            rows[cell][9] = pattern[static_cast<std::size_t>(cell)] == '*' ? 0 : 1;
        }
        int pivotRow = 0;
        std::array<int, 9> pivotOf{};
        pivotOf.fill(-1);
        for (int column = 0; column < 9 && pivotRow < 9; ++column) {
            int found = -1;
            for (int r = pivotRow; r < 9 && found < 0; ++r)
                if (rows[r][column])
                    found = r;
            if (found < 0)
                continue;
            std::swap(rows[found], rows[pivotRow]);
            for (int r = 0; r < 9; ++r)
                if (r != pivotRow && rows[r][column])
                    for (int k = 0; k < 10; ++k)
                        rows[r][k] ^= rows[pivotRow][k];
            pivotOf[column] = pivotRow++;
        }
        std::vector<int> presses;
        for (int column = 0; column < 9; ++column)
            if (pivotOf[column] >= 0 && rows[pivotOf[column]][9])
                presses.push_back(column);
        return presses;
    }
};

TEST_F(LightsPlayTest, ThePressesFoundOverGF2TurnEveryLightOnAndTheSavedGameKeepsThem) {
    if (!Open())
        return;
    const auto lights = Lights();
    ASSERT_TRUE(lights);
    const std::string start = Pattern();
    EXPECT_EQ(std::count(start.begin(), start.end(), '*'), 4);
    const std::vector<int> presses = Solution(start);
    ASSERT_FALSE(presses.empty());
    for (std::size_t i = 0; i < presses.size(); ++i) {
        EXPECT_FALSE(lights->IsFinished()) << i;
        Press(presses[i]);
    }
    EXPECT_EQ(Pattern(), "*********");
    EXPECT_TRUE(lights->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(Light(1, 1)->IsNoInput());
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("lights_solved");
    // Worked out apart from the renderer: the lit button's "#7FE0FF" at the middle of the first
    // button, 80 x 80 from (352, 200), clear of its highlight around (30, 30).
    const std::array<int, 3> lit = PixelAt(352 + 40, 200 + 50);
    EXPECT_NEAR(lit[0], 0x7F, 8);
    EXPECT_NEAR(lit[1], 0xE0, 8);
    EXPECT_NEAR(lit[2], 0xFF, 8);

    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Lights());
    EXPECT_TRUE(Lights()->IsFinished());
    EXPECT_EQ(Pattern(), "*********");
    EXPECT_TRUE(Log().empty());
    ExpectFrame("lights_solved");
}

TEST_F(LightsPlayTest, AResetRestoresTheStartPattern) {
    if (!Open())
        return;
    const std::string start = Pattern();
    Press(4);
    Press(0);
    EXPECT_NE(Pattern(), start);
    Click(928, 704);
    EXPECT_EQ(Pattern(), start);
    EXPECT_FALSE(Lights()->IsFinished());
}

} // namespace
} // namespace Velto::Test
