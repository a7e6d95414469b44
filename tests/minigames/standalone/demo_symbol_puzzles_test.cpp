// The Extras' symbols and two parts played by SDL input. Symbols: clicks switch each field to
// its digit, whose "OnSolved" switches on a hidden mark; both marks on solve the board, the
// reset button changes nothing, and the positions survive a save. Two parts: the layer
// buttons and the turn arrows bring the dealt discs round to their marks, colour by colour;
// the skip sets every part at once; the angles and locks survive a save. Letters: two tiles
// clicked into the bar and used on the plain row, given back to the bar when it is right and
// used on the gold row; the skip places both rows at once.
#include <gtest/gtest.h>

#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "minigames/standalone/letters_minigame.h"

#include "minigames/standalone/check_conditions_minigame.h"
#include "minigames/standalone/rotate_two_parts_minigame.h"
#include "minigames/standalone/switchable_field.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"
#include "widgets/toggle_button.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace Velto::Test {
namespace {

// The fourth page's tiles at (32, 160) and (160, 160).
constexpr int kSymbolsTileX = 132 + 32 + 48, kSymbolsTileY = 60 + 160 + 36;
constexpr int kTwoPartsTileX = 132 + 160 + 48, kTwoPartsTileY = 60 + 160 + 36;
// The centres of the fields (120 x 120 at (352, 324) and (552, 324)) and of the reset button.
constexpr int kSymbolsLeftX = 412, kSymbolsRightX = 612, kSymbolsFieldY = 384;
constexpr int kSymbolsResetX = 928, kSymbolsResetY = 704;

long SymbolPuzzleFinishes(const std::vector<std::string>& log) {
    return std::count(log.begin(), log.end(), "trigger Minigame finished");
}

class SymbolsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Symbols", kSymbolsTileX, kSymbolsTileY, "Scene.Symbols", 4); }
    std::shared_ptr<CCheckConditionsMinigame> Board() const {
        return DynamicCast<CCheckConditionsMinigame>(Minigame());
    }
    std::shared_ptr<CSwitchableField> Field(const std::string& side) const {
        return Find<CSwitchableField>("Scene.Symbols." + side + " field");
    }
    std::shared_ptr<CToggleButton> Mark(const std::string& side) const {
        return Find<CToggleButton>("Scene.Symbols." + side + " mark");
    }
    void ClickField(const std::shared_ptr<CSwitchableField>& field, int x) {
        const std::int32_t before = field->currentPosition;
        Click(x, kSymbolsFieldY);
        EXPECT_EQ(field->currentPosition, (before + 1) % 4) << field->GetName();
        EXPECT_TRUE(FramesUntil([&] { return !field->IsSwitching() && !field->IsBusy(); }, 40)) << field->GetName();
    }
};

TEST_F(SymbolsPlayTest, ClicksBringBothFieldsToTheirDigitsAndTheMarksSolveTheBoard) {
    if (!Open())
        return;
    const auto board = Board();
    const auto left = Field("Left");
    const auto right = Field("Right");
    ASSERT_TRUE(board && left && right);
    ASSERT_TRUE(Mark("Left") && Mark("Right"));
    EXPECT_EQ(left->currentPosition, 0);
    EXPECT_EQ(right->currentPosition, 0);

    // The reset does nothing here, and says nothing.
    ClickField(left, kSymbolsLeftX);
    const std::size_t logged = Log().size();
    Reset(kSymbolsResetX, kSymbolsResetY);
    Frames(3);
    EXPECT_EQ(left->currentPosition, 1);
    EXPECT_EQ(Log().size(), logged);
    EXPECT_FALSE(board->IsFinished());

    ClickField(left, kSymbolsLeftX);
    EXPECT_TRUE(left->IsSolved());
    EXPECT_TRUE(Mark("Left")->IsToggled()) << "the left field's \"OnSolved\"";
    Frames(2);
    EXPECT_FALSE(board->IsFinished()) << "one mark of two";
    for (int i = 0; i < 3; ++i)
        ClickField(right, kSymbolsRightX);
    EXPECT_TRUE(Mark("Right")->IsToggled());
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(SymbolPuzzleFinishes(Log()), 1);
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("symbols_solved");
    // Worked out apart from the renderer: inside each field's white border, beside the digit,
    // the tile's own ground: "#E9C46A" for the 2 on the left, "#E76F51" for the 3 on the right.
    ExpectColour(PixelAt(352 + 12, 324 + 12), 0xE9C46A, 16);
    ExpectColour(PixelAt(552 + 12, 324 + 12), 0xE76F51, 16);

    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Board());
    EXPECT_TRUE(Board()->IsFinished());
    for (const auto& [side, position] : {std::pair{"Left", 2}, std::pair{"Right", 3}}) {
        const auto field = Field(side);
        ASSERT_TRUE(field) << side;
        EXPECT_EQ(field->currentPosition, position) << side;
        EXPECT_TRUE(field->started) << side;
        EXPECT_TRUE(Mark(side)->IsToggled()) << side;
    }
}

// The arrows at (302, 520) and (602, 520), 120 x 48; the layer buttons at y 620, 96 x 48.
constexpr int kTwoPartsLeftArrowX = 362, kTwoPartsRightArrowX = 662, kTwoPartsArrowY = 544;
constexpr int kTwoPartsYellowX = 400, kTwoPartsBothX = 624, kTwoPartsLayerY = 644;

class TwoPartsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_TwoParts", kTwoPartsTileX, kTwoPartsTileY, "Scene.Two parts", 4); }
    std::shared_ptr<CRotateTwoPartsMinigame> Board() const {
        return DynamicCast<CRotateTwoPartsMinigame>(Minigame());
    }
    std::shared_ptr<CRotatingPart> Part(const std::string& name) const {
        return Find<CRotatingPart>("Scene.Two parts." + name);
    }
    // Eighths in the positive direction from where the part stands to its mark.
    static int TurnsNeeded(const CRotatingPart& part) {
        return (((part.correctAngle - part.currentAngle) / 45) % 8 + 8) % 8;
    }
    void TurnUntilRight(const std::string& name, int arrowX) {
        const auto part = Part(name);
        ASSERT_TRUE(part) << name;
        const int turns = TurnsNeeded(*part);
        for (int i = 0; i < turns; ++i) {
            Click(arrowX, kTwoPartsArrowY);
            ASSERT_TRUE(part->IsTurning()) << name << ", turn " << i + 1;
            ASSERT_TRUE(FramesUntil([&] { return !part->IsTurning(); }, 90)) << name;
        }
        EXPECT_EQ(part->currentAngle, part->correctAngle) << name;
    }
    // Worked out apart from the renderer: the left disc's yellow wedge points up (its mark is
    // 0) 50 pixels above the centre (362, 344), and its blue arc, of radius 88, points down
    // (180) 88 pixels below it.
    void ExpectLeftDiscAtItsMarks() {
        ExpectColour(PixelAt(362, 344 - 50), 0xFFD166, 16);
        ExpectColour(PixelAt(362, 344 + 88), 0x118AB2, 16);
    }
};

TEST_F(TwoPartsPlayTest, TheArrowsTurnEachColourToItsMarksLayerByLayer) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->loaded);
    for (const char* name : {"Left yellow", "Right yellow", "Left blue", "Right blue"}) {
        const auto part = Part(name);
        ASSERT_TRUE(part) << name;
        EXPECT_NE(part->currentAngle, part->correctAngle) << name << ": dealt off its mark";
        EXPECT_EQ(part->currentAngle % 45, 0) << name;
    }
    Click(kTwoPartsYellowX, kTwoPartsLayerY);
    EXPECT_EQ(board->currentState, 0);
    EXPECT_FALSE(Part("Left blue")->IsVisible()) << "the yellow layer alone";
    TurnUntilRight("Left yellow", kTwoPartsLeftArrowX);
    TurnUntilRight("Right yellow", kTwoPartsRightArrowX);
    EXPECT_TRUE(board->yellowCorrect);
    EXPECT_FALSE(board->IsFinished());
    // Both layers in play: the locked yellow parts no longer turn.
    Click(kTwoPartsBothX, kTwoPartsLayerY);
    EXPECT_EQ(board->currentState, 2);
    EXPECT_TRUE(Part("Left blue")->IsVisible());
    TurnUntilRight("Left blue", kTwoPartsLeftArrowX);
    TurnUntilRight("Right blue", kTwoPartsRightArrowX);
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_TRUE(board->blueCorrect);
    EXPECT_EQ(Part("Left yellow")->currentAngle, 0);
    EXPECT_EQ(Part("Right yellow")->currentAngle, 90);
    EXPECT_EQ(SymbolPuzzleFinishes(Log()), 1);
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("two_parts_solved");
    ExpectLeftDiscAtItsMarks();

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_TRUE(reloaded->yellowCorrect && reloaded->blueCorrect && reloaded->loaded);
    for (const char* name : {"Left yellow", "Right yellow", "Left blue", "Right blue"}) {
        const auto part = Part(name);
        ASSERT_TRUE(part) << name;
        EXPECT_EQ(part->currentAngle, part->correctAngle) << name;
        const double degrees = part->GetRotation() * 180.0 / 3.14159265358979;
        EXPECT_EQ((static_cast<int>(std::lround(degrees)) % 360 + 360) % 360, part->correctAngle) << name;
    }
}

TEST_F(TwoPartsPlayTest, TheSkipSetsEveryPartAtItsMarkAndShowsBothLayers) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    Click(kTwoPartsYellowX, kTwoPartsLayerY);
    ASSERT_TRUE(Skip());
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(board->currentState, 2);
    for (const char* name : {"Left yellow", "Right yellow", "Left blue", "Right blue"}) {
        const auto part = Part(name);
        ASSERT_TRUE(part) << name;
        EXPECT_EQ(part->currentAngle, part->correctAngle) << name;
        EXPECT_TRUE(part->IsVisible()) << name;
    }
    EXPECT_EQ(SymbolPuzzleFinishes(Log()), 1);
    Settle();
    ExpectFrame("two_parts_skipped");
    ExpectLeftDiscAtItsMarks();
    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Board());
    EXPECT_TRUE(Board()->IsFinished());
    EXPECT_EQ(Part("Left blue")->currentAngle, 180);
}


// The fourth page's tile at (544, 32).
constexpr int kLettersTileX = 132 + 544 + 48, kLettersTileY = 60 + 32 + 36;
// The tiles lying below the board, and the boxes' centres: the plain row wants A, B and the
// gold row B, A.
constexpr int kLetterPickupX[] = {200, 824};
constexpr int kLetterPickupY = 610;
constexpr int kLetterBoxX[] = {412, 612};
constexpr int kPlainRowY = 310, kGoldRowY = 470;

class LettersPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Letters", kLettersTileX, kLettersTileY, "Scene.Letters", 4); }
    std::shared_ptr<CLettersMinigame> Board() const { return DynamicCast<CLettersMinigame>(Minigame()); }
    std::shared_ptr<CLetterItem> Letter(const char* name) const {
        return Find<CLetterItem>(std::string("HUDScene.Letter tile ") + name);
    }
    std::shared_ptr<CLetterItemBox> Box(const std::string& name) const {
        return Find<CLetterItemBox>("Scene.Letters." + name);
    }
    std::shared_ptr<CInventory> Bar() const { return Find<CInventory>("HUDScene.Inventory"); }
    bool InBar(const std::shared_ptr<CItem>& item) const {
        return item->GetObjectState() == CItem::kInBar && !item->IsFlying();
    }
    // The first slot's centre once the bar has risen; the slots close up behind a used tile.
    void UseFirstSlotOn(const std::shared_ptr<CLetterItem>& letter, const std::shared_ptr<CLetterItemBox>& box,
                        int x, int y) {
        Frames(30);
        MoveTo(227, 760);
        ASSERT_TRUE(FramesUntil([&] { return Bar()->GetOpenProgress() >= 1.0f; }, 80));
        Click(227, 715);
        ASSERT_EQ(Bar()->GetSelectedItem(), letter) << letter->GetName();
        const bool firstDone = Board()->firstPartCompleted;
        Click(x, y);
        // The tile that completes a row completes it while it still flies into its box.
        const auto board = Board();
        ASSERT_TRUE(FramesUntil([&] {
            return (box->GetInsertedItem() == letter && !letter->IsFlying()) || board->firstPartCompleted != firstDone;
        }, 60)) << box->GetName();
    }
};

TEST_F(LettersPlayTest, TheTilesGoIntoThePlainRowComeBackAndGoIntoTheGoldRow) {
    if (!Open())
        return;
    const auto board = Board();
    const auto a = Letter("A");
    const auto b = Letter("B");
    ASSERT_TRUE(board && a && b && Bar());
    const auto box1 = Box("Box 1");
    const auto box2 = Box("Box 2");
    const auto gold1 = Box("Gold 1");
    const auto gold2 = Box("Gold 2");
    ASSERT_TRUE(box1 && box2 && gold1 && gold2);
    EXPECT_EQ(board->GetLetters().size(), 2u) << "the tiles of the bar's scene take part";
    EXPECT_TRUE(box1->IsInputEnabled());
    EXPECT_FALSE(gold1->IsInputEnabled());

    for (int i = 0; i < 2; ++i) {
        const auto letter = i == 0 ? a : b;
        Click(kLetterPickupX[i], kLetterPickupY);
        ASSERT_TRUE(FramesUntil([&] { return InBar(letter); }, 200)) << letter->GetName();
    }
    // The plain row: A, then B.
    UseFirstSlotOn(a, box1, kLetterBoxX[0], kPlainRowY);
    Frames(2);
    EXPECT_FALSE(board->firstPartCompleted) << "one tile of two";
    UseFirstSlotOn(b, box2, kLetterBoxX[1], kPlainRowY);
    ASSERT_TRUE(FramesUntil([&] { return board->firstPartCompleted; }, 10));
    // "OnFirstPartCompleted" gives both tiles back to the bar and swaps the rows.
    EXPECT_TRUE(InBar(a));
    EXPECT_TRUE(InBar(b));
    EXPECT_EQ(box1->GetInsertedItem(), nullptr);
    EXPECT_EQ(box2->GetInsertedItem(), nullptr);
    EXPECT_FALSE(box1->IsInputEnabled());
    EXPECT_TRUE(gold1->IsInputEnabled());
    EXPECT_FALSE(board->IsFinished());

    // The gold row: B, then A; A went back first, so it is in the first slot.
    UseFirstSlotOn(a, gold2, kLetterBoxX[1], kGoldRowY);
    Frames(2);
    EXPECT_FALSE(board->IsFinished());
    UseFirstSlotOn(b, gold1, kLetterBoxX[0], kGoldRowY);
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(SymbolPuzzleFinishes(Log()), 1);
    EXPECT_EQ(b->GetIconImage(), "letters_b_gold.png") << "a gold box shows the gold tile";
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("letters_solved");
    // Worked out apart from the renderer: 30 pixels up and left of a gold box's centre lies
    // the gold tile's ground, "#E9C46A"; a plain box, empty again, shows its own "#52463A".
    ExpectColour(PixelAt(kLetterBoxX[0] - 30, kGoldRowY - 30), 0xE9C46A, 16);
    ExpectColour(PixelAt(kLetterBoxX[1] - 30, kGoldRowY - 30), 0xE9C46A, 16);
    ExpectColour(PixelAt(kLetterBoxX[0] - 30, kPlainRowY - 30), 0x52463A, 16);

    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Board());
    EXPECT_TRUE(Board()->IsFinished());
    EXPECT_TRUE(Board()->firstPartCompleted);
    EXPECT_EQ(Box("Gold 1")->GetInsertedItem(), Letter("B"));
    EXPECT_EQ(Box("Gold 2")->GetInsertedItem(), Letter("A"));
    EXPECT_EQ(Box("Box 1")->GetInsertedItem(), nullptr);
    EXPECT_EQ(Box("Box 2")->GetInsertedItem(), nullptr);
}

TEST_F(LettersPlayTest, TheSkipSetsTheTilesWhereTheyBelongAndFinishes) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 5));
    EXPECT_EQ(SymbolPuzzleFinishes(Log()), 1);
    EXPECT_FALSE(board->firstPartCompleted) << "the skip solves both rows together";
    // Each tile goes to the first box that names it: the plain row's.
    EXPECT_EQ(Box("Box 1")->GetInsertedItem(), Letter("A"));
    EXPECT_EQ(Box("Box 2")->GetInsertedItem(), Letter("B"));
}

} // namespace
} // namespace Velto::Test
