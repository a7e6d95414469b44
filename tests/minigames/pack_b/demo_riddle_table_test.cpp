// The riddle and the table in the demo, opened from the fourth Puzzles page and played by SDL
// clicks: each letter wheel clicked until it shows its own letter (the clicks worked out from
// the drawn variants by the wheels' rule), plates and bowls carried from their piles onto the
// places and the wrong cutlery turned; their events, the saved state after a reload, the solved
// frames against goldens; on the riddle the reset and the skip, and letters in Cyrillic drawn
// through the renderer's FreeType path with DejaVu Sans.
#include <gtest/gtest.h>

#include "core/kyve_interface.h"
#include "core/engine_core_access.h"
#include "input/cursor.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_b/riddle_minigame.h"
#include "minigames/pack_b/tableware_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/freetype_ink.h"
#include "support/golden_frames.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

int RiddleTableFinishes(const std::vector<std::string>& log) {
    return static_cast<int>(std::count(log.begin(), log.end(), "trigger Minigame finished"));
}

// The fourth page's tiles at (32, 416) and (160, 416).
constexpr int kRiddleTileX = 132 + 288 + 48, kRiddleTileY = 60 + 416 + 36;
constexpr int kTableTileX = 132 + 160 + 48, kTableTileY = 60 + 416 + 36;

// The six wheels, 96 x 120 from (154, 300) every 124 pixels; the reset button 96 x 48 at
// (880, 680). The wheels' cream, the given letter's gold and the others' navy.
constexpr int RiddleWheelX(int wheel) { return 154 + 124 * wheel; }
constexpr int kRTWheelY = 300, kRTWheelWidth = 96, kRTWheelHeight = 120;
constexpr int kRTResetX = 928, kRTResetY = 704;
constexpr int kRTWheelCream = 0xF4F1DE, kRTLockGold = 0xEE9B00, kRTLetterNavy = 0x14213D;

// The number of clicks that bring a letter from its index to a variant equal to variant 0, by
// the wheels' rule: each click shows the first of the next three variants that differs from
// the one shown, or the next one when none does.
int ClicksToCorrect(const CRiddleLetter& letter) {
    std::array<std::string, 4> variants;
    for (int v = 0; v < 4; ++v)
        variants[static_cast<std::size_t>(v)] = letter.GetVariant(v);
    int index = letter.GetIndex();
    for (int clicks = 0; clicks < 8; ++clicks) {
        if (letter.IsLocked() || variants[static_cast<std::size_t>(index)] == variants[0])
            return clicks;
        int next = (index + 1) % 4;
        for (int step = 1; step < 4; ++step)
            if (variants[static_cast<std::size_t>((index + step) % 4)] != variants[static_cast<std::size_t>(index)]) {
                next = (index + step) % 4;
                break;
            }
        index = next;
    }
    return -1;
}

class RiddlePlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Riddle", kRiddleTileX, kRiddleTileY, "Scene.Riddle", 4); }
    std::shared_ptr<CRiddleMinigame> Board() const { return DynamicCast<CRiddleMinigame>(Minigame()); }
    std::shared_ptr<CRiddleLetter> Letter(int wheel) const {
        return Find<CRiddleLetter>("Scene.Letters.Letter " + std::to_string(wheel + 1));
    }
    // The wheels the answer uses, in reading order.
    std::vector<int> UsedWheels() const {
        std::vector<int> used;
        for (int wheel = 0; wheel < 6; ++wheel)
            if (const auto letter = Letter(wheel); letter && letter->IsVisible())
                used.push_back(wheel);
        return used;
    }
    void ClickWheel(int wheel) {
        Click(RiddleWheelX(wheel) + kRTWheelWidth / 2, kRTWheelY + kRTWheelHeight - 12);
        Frames(1);
    }
    // Pixels of the wheel within a tolerance of the colour, from one frame read back.
    int InkOf(int wheel, int rgb) {
        project_->Render();
        const SFrame frame = ReadBack();
        const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        int count = 0;
        for (int y = kRTWheelY + 8; y < kRTWheelY + kRTWheelHeight - 8; ++y)
            for (int x = RiddleWheelX(wheel) + 8; x < RiddleWheelX(wheel) + kRTWheelWidth - 8; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                        static_cast<std::size_t>(x)) * 4;
                if (x >= frame.width || at + 2 >= frame.rgba.size())
                    return -1;
                if (std::abs(frame.rgba[at] - r) + std::abs(frame.rgba[at + 1] - g) + std::abs(frame.rgba[at + 2] - b) < 60)
                    ++count;
            }
        return count;
    }
};

TEST_F(RiddlePlayTest, EachWheelIsClickedToItsOwnLetterAndTheWordFinishesTheRiddle) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const std::vector<int> used = UsedWheels();
    // Four letters of six, centred: the second to the fifth wheel.
    ASSERT_EQ(used, (std::vector<int>{1, 2, 3, 4}));
    std::string answer;
    for (int wheel : used)
        answer += Letter(wheel)->GetVariant(0);
    ASSERT_TRUE(answer == "LAMP" || answer == "GATE") << answer;
    const auto description = Find<CLabel>("Scene.Description");
    ASSERT_TRUE(description);
    EXPECT_EQ(description->GetText(), answer == "LAMP" ? "RIDDLE_LAMP_TEXT" : "RIDDLE_GATE_TEXT");
    // Half of four letters reveals one: the first, in gold.
    EXPECT_TRUE(Letter(1)->IsLocked());
    for (int wheel : {2, 3, 4})
        EXPECT_FALSE(Letter(wheel)->IsLocked()) << wheel;
    EXPECT_FALSE(board->IsSolved()) << "a drawn board never starts solved";
    for (int wheel : used) {
        const auto letter = Letter(wheel);
        const int clicks = ClicksToCorrect(*letter);
        ASSERT_GE(clicks, 0) << wheel;
        for (int click = 0; click < clicks; ++click) {
            EXPECT_FALSE(board->IsFinished()) << wheel << " " << click;
            ClickWheel(wheel);
        }
        EXPECT_TRUE(letter->ShowsCorrect()) << wheel;
        EXPECT_EQ(letter->GetText(), letter->GetVariant(letter->GetIndex())) << wheel;
    }
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 5));
    EXPECT_EQ(RiddleTableFinishes(Log()), 1);
    for (int wheel : used)
        EXPECT_TRUE(Letter(wheel)->IsNoInput()) << wheel;
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("riddle_solved");
    // Worked out apart from the renderer: the wheel picture's cream beside the letters, the
    // given letter drawn in the lock colour and the others in the normal colour.
    ExpectColour(PixelAt(RiddleWheelX(0) + 20, kRTWheelY + 60), kRTWheelCream, 6);
    EXPECT_GT(InkOf(1, kRTLockGold), 20);
    EXPECT_EQ(InkOf(1, kRTLetterNavy), 0);
    for (int wheel : {2, 3, 4}) {
        EXPECT_GT(InkOf(wheel, kRTLetterNavy), 20) << wheel;
        EXPECT_EQ(InkOf(wheel, kRTLockGold), 0) << wheel;
    }
    std::vector<int> indexes;
    for (int wheel : used)
        indexes.push_back(Letter(wheel)->GetIndex());

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(UsedWheels(), used);
    for (std::size_t i = 0; i < used.size(); ++i) {
        const auto letter = Letter(used[i]);
        EXPECT_EQ(letter->GetIndex(), indexes[i]) << i;
        EXPECT_EQ(letter->IsLocked(), i == 0) << i;
        EXPECT_EQ(letter->GetVariant(0), std::string(1, answer[i])) << i;
    }
    EXPECT_EQ(RiddleTableFinishes(Log()), 0);
}

TEST_F(RiddlePlayTest, TheResetRedrawsTheFreeLettersOnlyAndTheSkipShowsEveryLetterAndFinishes) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const std::vector<int> used = UsedWheels();
    ASSERT_EQ(used.size(), 4u);
    const auto indexes = [&] {
        std::vector<int> list;
        for (int wheel : used)
            list.push_back(Letter(wheel)->GetIndex());
        return list;
    };
    const std::vector<int> before = indexes();
    std::vector<std::string> variants;
    for (int wheel : used)
        for (int v = 0; v < 4; ++v)
            variants.push_back(Letter(wheel)->GetVariant(v));
    bool changed = false;
    for (int round = 0; round < 6 && !changed; ++round) {
        Reset(kRTResetX, kRTResetY);
        Frames(1);
        const std::vector<int> after = indexes();
        EXPECT_EQ(after[0], 0) << "the given letter keeps its place";
        for (std::size_t i = 1; i < used.size(); ++i)
            changed = changed || after[i] != before[i];
    }
    EXPECT_TRUE(changed);
    // The reset draws no new riddle: the variants stay.
    std::vector<std::string> kept;
    for (int wheel : used)
        for (int v = 0; v < 4; ++v)
            kept.push_back(Letter(wheel)->GetVariant(v));
    EXPECT_EQ(kept, variants);
    for (int wheel : used)
        EXPECT_EQ(Letter(wheel)->GetText(), Letter(wheel)->GetVariant(Letter(wheel)->GetIndex())) << wheel;
    EXPECT_FALSE(board->IsFinished());
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 5));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
    for (int wheel : used) {
        EXPECT_EQ(Letter(wheel)->GetIndex(), 0) << wheel;
        EXPECT_EQ(Letter(wheel)->GetText(), Letter(wheel)->GetVariant(0)) << wheel;
        EXPECT_FALSE(Letter(wheel)->IsNoInput()) << wheel;
    }
}

TEST_F(RiddlePlayTest, CyrillicLettersDrawNonEmptyGlyphsThroughTheRenderer) {
    if (!Open())
        return;
    const std::vector<int> used = UsedWheels();
    ASSERT_EQ(used.size(), 4u);
    // Two bytes each: Zhe, Yeru, El, De. The fonts hold the characters of the game's texts,
    // where the demo's dictionary has them.
    const std::string letters[] = {"\xD0\x96", "\xD0\xAB", "\xD0\x9B", "\xD0\x94"};
    for (std::size_t i = 0; i < used.size(); ++i) {
        // FreeType alone inks each with the face the demo's "Menu Title" names.
        const SLineInk ink = FreeTypeLineInk("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 56, letters[i]);
        EXPECT_LT(ink.left, ink.right) << i;
        EXPECT_GT(ink.top, ink.bottom) << i;
        Letter(used[i])->SetPlainText(letters[i]);
    }
    Frames(2);
    for (std::size_t i = 0; i < used.size(); ++i) {
        const int colour = Letter(used[i])->IsLocked() ? kRTLockGold : kRTLetterNavy;
        EXPECT_GT(InkOf(used[i], colour), 20) << i;
    }
}

// The table: the places' plates 140 x 140 at x 250 and 634, y 240, clicked on their rims left
// of the bowls (90 x 90, 25 in); the forks and knives 24 x 120 at x 206, 410, 590 and 794, y
// 250; the piles' buttons 140 x 180 at (160, 520) and (724, 520), clicked below their stacks.
constexpr int kRTPlateX[] = {250, 634};
constexpr int kRTPlaceY = 240;
constexpr int kRTPlateRimClickX = 12, kRTPlateRimClickY = 70;
constexpr int kRTCutleryX[] = {206, 410, 590, 794};
constexpr int kRTCutleryY = 250;
constexpr int kRTPlatePileX = 230, kRTBowlPileX = 794, kRTPileY = 694;
constexpr int kRTTableWood = 0x8D6E63, kRTSteel = 0xDEE2E6, kRTPlateWhite = 0xF8F9FA, kRTBowlBlue = 0x4D96FF;

class TablePlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Table", kTableTileX, kTableTileY, "Scene.Table", 4); }
    std::shared_ptr<CTableWareMinigame> Board() const { return DynamicCast<CTableWareMinigame>(Minigame()); }
    std::shared_ptr<CMinigameObject> Piece(const std::string& path) const { return Find<CMinigameObject>("Scene." + path); }
    std::string CutleryName(int i, bool good) const {
        return std::string(good ? "Good cutlery." : "Wrong cutlery.") + (i % 2 == 0 ? "Fork " : "Knife ") +
               (good ? "good " : "wrong ") + std::to_string(i / 2 + 1);
    }
    static std::string Carried() {
        IKyve* core = GetEngineCore();
        const std::shared_ptr<ICursor> cursor = core != nullptr ? core->GetCursor() : nullptr;
        return cursor ? cursor->GetCursor(8).name : std::string("(no cursor)");
    }
    void ClickAt(int x, int y) {
        Click(x, y);
        Frames(1);
    }
    void ClickPlace(int place) { ClickAt(kRTPlateX[place] + kRTPlateRimClickX, kRTPlaceY + kRTPlateRimClickY); }
};

TEST_F(TablePlayTest, PlatesAndBowlsCarriedFromThePilesAndTheCutleryTurnedLayTheTable) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    for (int place = 0; place < 2; ++place) {
        const std::string n = std::to_string(place + 1);
        EXPECT_EQ(Piece("Plates.Plate " + n)->GetTextureName(), "") << place;
        EXPECT_EQ(Piece("Bowls.Bowl " + n)->GetTextureName(), "") << place;
    }
    // The deal: each pair shows one of its pieces.
    int wrongAtStart = 0;
    for (int i = 0; i < 4; ++i) {
        const bool good = Piece(CutleryName(i, true))->IsVisible();
        EXPECT_NE(good, Piece(CutleryName(i, false))->IsVisible()) << i;
        wrongAtStart += good ? 0 : 1;
    }
    for (int place = 0; place < 2; ++place) {
        ClickAt(kRTPlatePileX, kRTPileY);
        ASSERT_TRUE(board->IsCarryingPlate()) << place;
        EXPECT_EQ(Carried(), "table_plate.png");
        ClickPlace(place);
        ASSERT_FALSE(board->IsCarryingPlate()) << place;
        ClickAt(kRTBowlPileX, kRTPileY);
        ASSERT_TRUE(board->IsCarryingBowl()) << place;
        EXPECT_EQ(Carried(), "table_bowl.png");
        // The bowl slot lets the click through to its plate, which takes the bowl.
        ClickPlace(place);
        ASSERT_FALSE(board->IsCarryingBowl()) << place;
        EXPECT_EQ(Carried(), "");
        EXPECT_TRUE(Piece("Plates.Plate " + std::to_string(place + 1))->IsNoInput()) << place;
    }
    // Both piles are used up: their buttons take no clicks.
    EXPECT_TRUE(Piece("Plate pile button")->IsNoInput());
    EXPECT_TRUE(Piece("Bowl pile button")->IsNoInput());
    int turned = 0;
    for (int i = 0; i < 4; ++i)
        if (!Piece(CutleryName(i, true))->IsVisible()) {
            EXPECT_FALSE(board->IsFinished()) << i;
            ClickAt(kRTCutleryX[i] + 12, kRTCutleryY + 60);
            EXPECT_TRUE(Piece(CutleryName(i, true))->IsVisible()) << i;
            ++turned;
        }
    EXPECT_EQ(turned, wrongAtStart);
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 5));
    EXPECT_EQ(RiddleTableFinishes(Log()), 1);
    EXPECT_TRUE(Shown("Scene.Star 1"));
    EXPECT_TRUE(Shown("Scene.Star 2"));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("table_solved");
    // Worked out apart from the renderer, from the pictures at the places the scene gives them:
    // a plate's white rim and its bowl's blue ring, a good fork's gap between its tines (the
    // table shows through) and a good knife's blade, where the turned pieces show handles.
    for (int place = 0; place < 2; ++place) {
        ExpectColour(PixelAt(kRTPlateX[place] + 12, kRTPlaceY + 70), kRTPlateWhite, 8);
        ExpectColour(PixelAt(kRTPlateX[place] + 40, kRTPlaceY + 70), kRTBowlBlue, 8);
        ExpectColour(PixelAt(kRTCutleryX[2 * place] + 8, kRTCutleryY + 20), kRTTableWood, 8);
        ExpectColour(PixelAt(kRTCutleryX[2 * place + 1] + 12, kRTCutleryY + 20), kRTSteel, 8);
    }

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    for (int place = 0; place < 2; ++place) {
        const std::string n = std::to_string(place + 1);
        EXPECT_EQ(Piece("Plates.Plate " + n)->GetTextureName(), "table_plate_" + n + ".png");
        EXPECT_EQ(Piece("Bowls.Bowl " + n)->GetTextureName(), "table_bowl_" + n + ".png");
        EXPECT_FALSE(Piece("Plate pile.Pile plate " + n)->IsVisible());
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Piece(CutleryName(i, true))->IsVisible()) << i;
        EXPECT_FALSE(Piece(CutleryName(i, false))->IsVisible()) << i;
    }
    EXPECT_EQ(RiddleTableFinishes(Log()), 0);
}

} // namespace
} // namespace Velto::Test
