// The Extras' colour jugs played by SDL input, from the third page of tiles: the paint pot
// fills the 8-unit jug, seven pours split it into 4 and 4 between the 8 and the 5, and the 8
// pours its 4 into the basin, which ends the stage and the puzzle; every drop is a slow
// left-button drag from the vessel's body, let go with the pointer over the recipient, and the
// next waits until input is back. Vessels pour again and again within one visit, and a pot
// picked up by a click is carried by its hold and pours where a click sets it down. The solved board survives a save.
// A fresh board's button pours the small jug away; its reset changes nothing and a skip
// finishes it without a stage.
#include <gtest/gtest.h>

#include "minigames/colours/mix_colors_condition.h"
#include "minigames/colours/mix_colors_measure.h"
#include "minigames/colours/mix_colors_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Velto::Test {
namespace {

// The third page's tile at (544, 32).
constexpr int kColoursTileX = 132 + 544 + 48, kColoursTileY = 60 + 32 + 36;
constexpr int kPourAwayX = 510, kPourAwayY = 588;
constexpr int kResetX = 928, kResetY = 704;

class ColourJugsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Colours", kColoursTileX, kColoursTileY, "Scene.Colours", 3); }
    std::shared_ptr<CMixColorsMinigame> Board() const { return DynamicCast<CMixColorsMinigame>(Minigame()); }
    std::shared_ptr<CMixColorsMGObject> Piece(const std::string& name) const {
        return Find<CMixColorsMGObject>("Scene.Colours." + name);
    }
    std::shared_ptr<CMixColorsMGMeasure> Jug(int capacity) const {
        return Find<CMixColorsMGMeasure>("Scene.Colours.Jug " + std::to_string(capacity));
    }
    // The three jugs' amounts, "8,5,3".
    std::string Amounts() const { return Jug(8)->GetAmount() + "," + Jug(5)->GetAmount() + "," + Jug(3)->GetAmount(); }
    bool InputBack() const {
        const auto board = Board();
        // A finished board keeps its pieces without input.
        return board->GetBusyCount() == 0 &&
               (board->IsFinished() || std::none_of(board->GetPieces().begin(), board->GetPieces().end(),
                            [](const auto& piece) { return piece->IsNoInput(); }));
    }
    // Pressed at the piece's centre and let go with the pointer over the target's centre, in
    // thirty moves (a quick short one is the input's fast grab); the carried piece keeps the
    // hold it was taken by. Then frames until input is back.
    void Pour(const std::string& from, const std::string& to) {
        SCOPED_TRACE(from + " into " + to);
        const auto piece = Piece(from);
        const auto target = Piece(to);
        ASSERT_TRUE(piece && target);
        const vec2 a = piece->GetPositionAbsolute(), b = target->GetPositionAbsolute();
        const int ax = static_cast<int>(std::lround(a.x + piece->GetWidth() / 2));
        const int ay = static_cast<int>(std::lround(a.y + piece->GetHeight() / 2));
        const int bx = static_cast<int>(std::lround(b.x + target->GetWidth() / 2));
        const int by = static_cast<int>(std::lround(b.y + target->GetHeight() / 2));
        Button(ax, ay, true);
        for (int step = 1; step <= 30; ++step) {
            MoveTo(ax + (bx - ax) * step / 30, ay + (by - ay) * step / 30);
            Frame();
            if (step == 15) {
                const vec2 held = piece->GetPositionAbsolute();
                const int x = ax + (bx - ax) * step / 30, y = ay + (by - ay) * step / 30;
                EXPECT_NEAR(x - held.x, ax - a.x, 2.0f) << "the piece keeps its hold";
                EXPECT_NEAR(y - held.y, ay - a.y, 2.0f) << "the piece keeps its hold";
            }
        }
        Button(bx, by, false);
        Frame();
        EXPECT_FALSE(InputBack()) << "a pouring takes input away";
        EXPECT_TRUE(FramesUntil([&] { return InputBack(); }, 120));
        Frames(2);
    }
};

// Dragged by their bodies, as a player takes them: the pot into the 3, the 3 into the 8, and
// the pot into the 3 again, each pouring within one visit.
TEST_F(ColourJugsPlayTest, VesselsTakenByTheirBodiesPourAgainAndAgainInOneVisit) {
    if (!Open())
        return;
    ASSERT_TRUE(Board());
    const std::pair<const char*, const char*> pours[] = {{"Paint", "Jug 3"}, {"Jug 3", "Jug 8"}, {"Paint", "Jug 3"},
                                                         {"Jug 3", "Jug 5"}, {"Jug 8", "Jug 3"}};
    const char* states[] = {",,3", "3,,", "3,,3", "3,3,", ",3,3"};
    for (std::size_t i = 0; i < std::size(pours); ++i) {
        Pour(pours[i].first, pours[i].second);
        EXPECT_EQ(Amounts(), states[i]) << pours[i].first << " into " << pours[i].second;
    }
}

// Picked up by a click on its body, carried by that point and set down by a click with the
// pointer over the jug, the pot pours.
TEST_F(ColourJugsPlayTest, APotPickedUpByAClickIsCarriedByItsHoldAndPoursWhereItIsSetDown) {
    if (!Open())
        return;
    const auto pot = Piece("Paint");
    const auto jug = Piece("Jug 8");
    ASSERT_TRUE(pot && jug);
    const vec2 a = pot->GetPositionAbsolute(), b = jug->GetPositionAbsolute();
    const int ax = static_cast<int>(a.x) + 60, ay = static_cast<int>(a.y) + 70;
    const int bx = static_cast<int>(b.x + jug->GetWidth() / 2), by = static_cast<int>(b.y + jug->GetHeight() / 2);
    Click(ax, ay);
    Frames(2);
    for (int step = 1; step <= 10; ++step)
        MoveTo(ax + (bx - ax) * step / 10, ay + (by - ay) * step / 10);
    const vec2 held = pot->GetPositionAbsolute();
    EXPECT_NEAR(bx - held.x, 60.0f, 2.0f) << "the pot hangs from where it was taken";
    EXPECT_NEAR(by - held.y, 70.0f, 2.0f);
    Click(bx, by);
    EXPECT_TRUE(FramesUntil([&] { return InputBack(); }, 120));
    EXPECT_EQ(Amounts(), "8,,");
}

TEST_F(ColourJugsPlayTest, SevenPoursSplitTheEightIntoFourAndFourAndTheBasinTakesFour) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetPieces().size(), 6u);
    EXPECT_EQ(Amounts(), ",,");
    EXPECT_TRUE(InputBack());
    Pour("Paint", "Jug 8");
    EXPECT_EQ(Amounts(), "8,,");
    EXPECT_EQ(Piece("Paint")->GetColorName(), "Red");
    EXPECT_TRUE(Piece("Paint")->GetAmount().empty()) << "the pot never runs dry";
    const std::pair<const char*, const char*> pours[] = {{"Jug 8", "Jug 5"}, {"Jug 5", "Jug 3"}, {"Jug 3", "Jug 8"},
                                                         {"Jug 5", "Jug 3"}, {"Jug 8", "Jug 5"}, {"Jug 5", "Jug 3"},
                                                         {"Jug 3", "Jug 8"}};
    const char* states[] = {"3,5,", "3,2,3", "6,2,", "6,,2", "1,5,2", "1,4,3", "4,4,"};
    for (std::size_t i = 0; i < std::size(pours); ++i) {
        Pour(pours[i].first, pours[i].second);
        EXPECT_EQ(Amounts(), states[i]) << pours[i].first << " into " << pours[i].second;
    }
    EXPECT_FALSE(Shown("Scene.Basin full"));
    EXPECT_FALSE(board->IsFinished());
    Pour("Jug 8", "Basin");
    EXPECT_EQ(Amounts(), ",4,");
    EXPECT_TRUE(Shown("Scene.Basin full")) << "StageFinished";
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 20));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    Frames(60);
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("colour_jugs_solved");
    // Worked out apart from the renderer: the 5-jug's fourth fill bar, the white strip tinted
    // with the colour list's red (0.753, 0.224, 0.169), spans (462, 404) to (522, 484).
    ExpectColour(PixelAt(492, 444), 0xC0392B, 8);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Amounts(), ",4,");
    const auto basin = Find<CMixColorsMGConditionObject>("Scene.Colours.Basin");
    ASSERT_TRUE(basin);
    EXPECT_TRUE(basin->IsSolved());
    for (const auto& piece : reloaded->GetPieces())
        EXPECT_TRUE(piece->IsNoInput()) << piece->GetName();
}

TEST_F(ColourJugsPlayTest, TheButtonPoursTheSmallJugAwayTheResetChangesNothingAndASkipEndsNoStage) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    Pour("Paint", "Jug 8");
    Pour("Jug 8", "Jug 3");
    EXPECT_EQ(Amounts(), "5,,3");
    Click(kPourAwayX, kPourAwayY);
    Frames(2);
    EXPECT_EQ(Amounts(), "5,,");
    EXPECT_TRUE(InputBack());
    Reset(kResetX, kResetY);
    Frames(2);
    EXPECT_EQ(Amounts(), "5,,") << "the base's reset has no board to restore";
    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_TRUE(Find<CMixColorsMGConditionObject>("Scene.Colours.Basin")->IsSolved());
    EXPECT_FALSE(Shown("Scene.Basin full")) << "a skip ends no stage";
    EXPECT_EQ(Amounts(), "5,,") << "solving moves no paint";
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
