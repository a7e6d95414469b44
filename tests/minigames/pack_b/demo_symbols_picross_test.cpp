// The Extras' picross and cipher machine played by SDL input. The picross test reads the
// active stage's text and clicks its filled cells; the cipher test lays the two missing
// letters from the table into the machine, exchanges the two wrong pairs and pulls the lever.
// Both solved boards are goldens and the saved game keeps them; a second run resets the picross
// and skips a fresh machine.
#include <gtest/gtest.h>

#include "minigames/framework/minigame_object.h"
#include "minigames/pack_b/picross_minigame.h"
#include "minigames/pack_b/symbols_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"
#include "widgets/label.h"

#include <optional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The tiles of the Extras' third page: the page at (132, 60), the tiles at (160, 288) and
// (288, 288), each 96 x 72.
constexpr int kPicrossTileX = 132 + 160 + 48, kPicrossTileY = 60 + 288 + 36;
constexpr int kCipherTileX = 132 + 288 + 48, kCipherTileY = 60 + 288 + 36;
// The board: cells of 64 every 70 from (400, 250).
constexpr int kBoardX = 400, kBoardY = 250, kStep = 70, kSide = 64;
constexpr int kPicrossResetX = 880 + 48, kPicrossResetY = 680 + 24;

class PicrossPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Picross", kPicrossTileX, kPicrossTileY, "Scene.Picross", 3); }
    std::shared_ptr<CPicrossMinigame> Board() const { return DynamicCast<CPicrossMinigame>(Minigame()); }
    CPicrossMinigame::Grid Solution() const {
        const auto board = Board();
        CPicrossMinigame::Grid grid(5, std::vector<bool>(5, true));
        CPicrossMinigame::ParseStage(board->GetStageText(board->GetActiveStage()), grid);
        return grid;
    }
    void ClickCell(int r, int c) {
        Click(kBoardX + kStep * c + kSide / 2, kBoardY + kStep * r + kSide / 2);
        EXPECT_TRUE(FramesUntil([&] {
            for (const auto& row : Board()->GetTiles())
                for (const auto& tile : row)
                    if (tile->IsBusy())
                        return false;
            return true;
        }, 40));
    }
    std::string States() const {
        std::string out;
        for (const auto& row : Board()->GetTiles()) {
            for (const auto& tile : row)
                out += std::string(tile->IsFilled() ? "X" : ".") + (tile->IsLocked() ? "L" : "-");
            out += '|';
        }
        return out;
    }
    static std::string Text(const CPicrossMinigame::Grid& grid) {
        std::string out;
        for (const auto& row : grid) {
            for (bool cell : row)
                out += cell ? "XL" : ".L";
            out += '|';
        }
        return out;
    }
    std::string Order() const {
        const auto board = Board();
        return board->GetStageText(0) + "/" + board->GetStageText(1) + "/" + board->GetStageText(2);
    }
};

TEST_F(PicrossPlayTest, ClicksFillTheActiveStageAndTheSavedGameKeepsTheBoardTheCluesAndTheOrder) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetTiles().size(), 5u);
    const CPicrossMinigame::Grid solution = Solution();
    // Only the active stage's help picture shows.
    int shownHelp = 0;
    for (int stage = 0; stage < 3; ++stage)
        if (const auto image = board->GetHelpImage(stage); image && image->IsVisible()) {
            ++shownHelp;
            EXPECT_EQ(stage, board->GetActiveStage());
        }
    EXPECT_EQ(shownHelp, 1);
    // The row clues as the run lengths of the solution, aligned right.
    for (std::size_t r = 0; r < 5; ++r) {
        const auto texts = CPicrossMinigame::ClueTexts(solution[r], 3);
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_EQ(board->GetRowClues()[r][j]->GetText(), texts[j]) << r << " " << j;
    }
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (solution[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) {
                EXPECT_FALSE(board->IsFinished()) << "finished before the last cell";
                ClickCell(r, c);
            }
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(States(), Text(solution));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("picross_solved");
    // Worked out apart from the renderer: the white tile tinted by the solved colours,
    // (0.16, 0.45, 0.33) for a filled cell and (0.78, 0.8, 0.84) for an empty one.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            ExpectColour(PixelAt(kBoardX + kStep * c + kSide / 2, kBoardY + kStep * r + kSide / 2),
                         solution[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] ? 0x297354 : 0xC7CCD6);
    const std::string order = Order();
    std::vector<std::string> rowZero;
    for (const auto& label : board->GetRowClues()[0])
        rowZero.push_back(label->GetText());
    const int next = board->GetActiveStage();

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Order(), order);
    EXPECT_EQ(reloaded->GetActiveStage(), next);
    EXPECT_TRUE(Log().empty()) << "a finished board is not started again";
    // The tile objects and the labels keep their states.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            const auto tile = Find<CMinigameObject>("Scene.Picross.Board.Tile " + std::to_string(r) + " " + std::to_string(c));
            ASSERT_TRUE(tile);
            bool filled = false;
            tile->GetState(0, filled);
            EXPECT_EQ(filled, solution[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        }
    for (int j = 0; j < 3; ++j) {
        const auto label = Find<CLabel>("Scene.Picross.Board.Row clue 0 " + std::to_string(j));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->GetText(), rowZero[static_cast<std::size_t>(j)]);
    }
}

TEST_F(PicrossPlayTest, AResetEmptiesAndUnlocksTheBoardAndASkipSolvesIt) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const CPicrossMinigame::Grid solution = Solution();
    // The first row filled: it locks.
    for (int c = 0; c < 5; ++c)
        if (solution[0][static_cast<std::size_t>(c)])
            ClickCell(0, c);
    ASSERT_TRUE(board->GetTiles()[0][0]->IsLocked());
    Reset(kPicrossResetX, kPicrossResetY);
    Frames(20);
    for (const auto& row : board->GetTiles())
        for (const auto& tile : row) {
            EXPECT_FALSE(tile->IsFilled());
            EXPECT_FALSE(tile->IsLocked());
        }
    EXPECT_TRUE(board->GetRowClues()[0][2]->IsVisible()) << "the digits come back";
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 40));
    EXPECT_EQ(States(), Text(solution));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

// The machine: place i of the letters and numbers at x 272 + 60 (9 - i) for the columns,
// letters at y 290 and numbers at 380, keys 48 x 60; the table's letters from (272, 600).
constexpr int kKeyW = 48, kKeyH = 60;
constexpr int kLeverX = 840, kLeverY = 320;

class CipherPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Cipher", kCipherTileX, kCipherTileY, "Scene.Machine", 3); }
    std::shared_ptr<CSymbolsMinigame> Machine() const { return DynamicCast<CSymbolsMinigame>(Minigame()); }
    // Apart in time, so that a second click on a place is no double click.
    void ClickAt(int x, int y) {
        Click(x, y);
        Frames(20);
    }
    void ClickLetter(int i) { ClickAt(272 + 60 * (9 - i) + kKeyW / 2, 290 + kKeyH / 2); }
    void ClickNumber(int i) { ClickAt(272 + 60 * (9 - i) + kKeyW / 2, 380 + kKeyH / 2); }
    void ClickTable(int i) { ClickAt(272 + 60 * i + kKeyW / 2, 600 + kKeyH / 2); }
    std::string Keys(const char* list) const {
        std::string out;
        for (int i = 9; i >= 2; --i) {
            const auto place = Find<CMinigameObject>(std::string("Scene.Machine.") + list + "." +
                                                     (list[0] == 'L' ? "Letter " : "Number ") + std::to_string(i));
            const auto symbol = place ? CSymbolsMinigame::SymbolOfPicture(place->GetTextureName()) : std::nullopt;
            out += symbol ? *symbol : '-';
        }
        return out;
    }
    std::string Printed() const {
        std::string out;
        for (int j = 7; j >= 0; --j) {
            const auto label = Find<CLabel>("Scene.Machine.Labels.Print " + std::to_string(j));
            out += label && !label->GetText().empty() ? label->GetText() : "_";
        }
        return out;
    }
};

TEST_F(CipherPlayTest, KeysLaidAndExchangedByClicksPrintTheWordAndTheSavedGameKeepsThem) {
    if (!Open())
        return;
    const auto machine = Machine();
    ASSERT_TRUE(machine);
    EXPECT_EQ(Keys("Letters"), "xn-zgz-o");
    EXPECT_EQ(Keys("Numbers"), "13415926");
    // The two missing letters from the table into positions 3 and 7.
    ClickTable(0);
    EXPECT_TRUE(machine->GetHeldLetter());
    ASSERT_TRUE(machine->GetCursorPanel());
    EXPECT_TRUE(machine->GetCursorPanel()->IsVisible());
    ClickLetter(7);
    ClickTable(1);
    ClickLetter(3);
    // The first and last letters exchanged, then the first two digits.
    ClickLetter(9);
    ClickLetter(2);
    ClickLetter(9);
    ClickNumber(9);
    ClickNumber(8);
    ClickNumber(9);
    EXPECT_FALSE(machine->GetHeldLetter());
    EXPECT_FALSE(machine->GetHeldNumber());
    EXPECT_EQ(Keys("Letters"), "onozgzlx");
    EXPECT_EQ(Keys("Numbers"), "31415926");
    Click(kLeverX, kLeverY);
    EXPECT_TRUE(machine->IsPrinting());
    EXPECT_TRUE(FramesUntil([&] { return machine->IsFinished(); }, 400));
    EXPECT_EQ(Printed(), "ROSALIND");
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("cipher_solved");
    // Worked out apart from the renderer: a letter key's ivory "#F4EBD0" and a digit key's
    // brass "#D9A441" inside their rims.
    ExpectColour(PixelAt(272 + 8, 290 + 30), 0xF4EBD0);
    ExpectColour(PixelAt(272 + 8, 380 + 30), 0xD9A441);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Machine();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Keys("Letters"), "onozgzlx");
    EXPECT_EQ(Keys("Numbers"), "31415926");
    EXPECT_EQ(Printed(), "ROSALIND");
    EXPECT_TRUE(Log().empty());
}

TEST_F(CipherPlayTest, ASkipOnAFreshMachinePrintsTheWord) {
    if (!Open())
        return;
    const auto machine = Machine();
    ASSERT_TRUE(machine);
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return machine->IsFinished(); }, 400));
    EXPECT_EQ(Keys("Letters"), "onozgzlx");
    EXPECT_EQ(Printed(), "ROSALIND");
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
