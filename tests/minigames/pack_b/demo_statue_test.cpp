// The statue in the demo: three pieces start in the tray; the round one fits only the head's
// socket, the square one only the chest's, and the red wedge none. The pieces are carried by
// drags through the input path; the finished statue is a golden and survives a save.
#include <gtest/gtest.h>

#include "minigames/pack_b/statue_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fourth page's tile at (416, 32).
constexpr int kStatueTileX = 132 + 416 + 48, kStatueTileY = 60 + 32 + 36;
// The sockets' and the tray's centres on the screen.
constexpr std::array<int, 2> kStatueHead{512, 190}, kStatueChest{512, 360};
constexpr std::array<std::array<int, 2>, 3> kStatueTray{{{312, 570}, {512, 570}, {712, 570}}};
// The pictures' colours: set stone, a gold piece, the wedge, an empty tray socket.
constexpr int kStatueStone = 0x9A9A9A, kStatueGold = 0xC9A227, kStatueWedge = 0xB23A48, kStatueTraySocket = 0x3A2E20;

class StatuePlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Statue", kStatueTileX, kStatueTileY, "Scene.Statue", 4); }
    std::shared_ptr<CStatueMinigame> Board() const { return DynamicCast<CStatueMinigame>(Minigame()); }
    std::shared_ptr<CStatueObject> Piece(const std::string& name) const {
        return Find<CStatueObject>("Scene.Statue." + name);
    }
    std::shared_ptr<CStatueObjectSlot> Slot(const std::string& name) const {
        return Find<CStatueObjectSlot>("Scene.Statue." + name);
    }
    static std::array<int, 2> At(const std::shared_ptr<CStatueObject>& piece) {
        const vec2 p = piece->GetPositionAbsolute();
        return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    }
    // Pressed a little off the piece's centre, carried in steps and let go at the point.
    void DragTo(const std::array<int, 2>& from, const std::array<int, 2>& to) {
        const int ax = from[0] + 6, ay = from[1] + 6;
        MoveTo(ax, ay);
        Frame();
        Button(ax, ay, true);
        for (int step = 1; step <= 16; ++step) {
            MoveTo(ax + (to[0] - ax) * step / 16, ay + (to[1] - ay) * step / 16);
            Frame();
        }
        Frames(2);
        Button(to[0], to[1], false);
        Frame();
    }
    // The pieces start in their tray sockets once the slots have run a frame.
    bool AwaitTray() {
        return FramesUntil(
            [&] {
                const auto tray = Slot("Tray 3");
                return tray && tray->GetCurObject() == Piece("Wedge");
            },
            20);
    }
};

TEST_F(StatuePlayTest, PiecesCarriedIntoTheirSocketsTurnToStoneAndFinishOnce) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const auto head = Piece("Head"), block = Piece("Block"), wedge = Piece("Wedge");
    const auto headSocket = Slot("Head socket"), chestSocket = Slot("Chest socket");
    ASSERT_TRUE(head && block && wedge && headSocket && chestSocket);
    ASSERT_TRUE(AwaitTray());
    EXPECT_EQ(Slot("Tray 1")->GetCurObject(), head);
    EXPECT_EQ(Slot("Tray 2")->GetCurObject(), block);
    EXPECT_EQ(At(head), kStatueTray[0]);
    EXPECT_EQ(At(wedge), kStatueTray[2]);
    EXPECT_EQ(head->GetStartSlot(), Slot("Tray 1"));
    ExpectColour(PixelAt(kStatueTray[0][0], kStatueTray[0][1]), kStatueGold, 16);

    // The wedge fits no socket, and the round piece not the square one: both go back.
    DragTo(At(wedge), kStatueHead);
    EXPECT_EQ(headSocket->GetCurObject(), nullptr);
    EXPECT_EQ(wedge->GetCurrentSlot(), Slot("Tray 3"));
    EXPECT_EQ(At(wedge), kStatueTray[2]);
    DragTo(At(head), kStatueChest);
    EXPECT_EQ(chestSocket->GetCurObject(), nullptr);
    EXPECT_EQ(head->GetCurrentSlot(), Slot("Tray 1"));
    EXPECT_EQ(At(head), kStatueTray[0]);

    DragTo(At(head), kStatueHead);
    EXPECT_EQ(headSocket->GetCurObject(), head);
    EXPECT_EQ(Slot("Tray 1")->GetCurObject(), nullptr);
    EXPECT_TRUE(head->IsCorrectPos());
    EXPECT_EQ(head->GetTextureName(), "statue_head_set.png");
    EXPECT_EQ(At(head), kStatueHead);
    EXPECT_FALSE(board->IsFinished());
    DragTo(At(block), kStatueChest);
    EXPECT_EQ(chestSocket->GetCurObject(), block);
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    // A finished statue takes no more drags.
    DragTo(At(wedge), kStatueTray[0]);
    EXPECT_EQ(At(wedge), kStatueTray[2]);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("statue_solved");
    // Worked out apart from the renderer: both sockets show set stone (the chest's above its
    // seam), the emptied tray sockets their dark ground, and the wedge its red in the tray.
    ExpectColour(PixelAt(kStatueHead[0], kStatueHead[1]), kStatueStone, 16);
    ExpectColour(PixelAt(kStatueChest[0], kStatueChest[1] - 25), kStatueStone, 16);
    ExpectColour(PixelAt(kStatueTray[0][0], kStatueTray[0][1]), kStatueTraySocket, 16);
    ExpectColour(PixelAt(kStatueTray[1][0], kStatueTray[1][1]), kStatueTraySocket, 16);
    ExpectColour(PixelAt(kStatueTray[2][0], kStatueTray[2][1] + 10), kStatueWedge, 16);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    Frames(2);
    EXPECT_EQ(Slot("Head socket")->GetCurObject(), Piece("Head"));
    EXPECT_EQ(Slot("Chest socket")->GetCurObject(), Piece("Block"));
    EXPECT_EQ(Slot("Tray 1")->GetCurObject(), nullptr) << "the start pieces are not placed again";
    EXPECT_EQ(Slot("Tray 3")->GetCurObject(), Piece("Wedge"));
    EXPECT_EQ(At(Piece("Head")), kStatueHead);
    EXPECT_EQ(At(Piece("Block")), kStatueChest);
    EXPECT_EQ(Piece("Block")->GetTextureName(), "statue_block_set.png");
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 0) << "not finished again";
}

TEST_F(StatuePlayTest, TheSkipSetsEachRequiredPieceInASocketOfItsOwn) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_TRUE(AwaitTray());
    // The square piece first into its socket by hand, then the skip does the rest.
    DragTo(At(Piece("Block")), kStatueChest);
    ASSERT_EQ(Slot("Chest socket")->GetCurObject(), Piece("Block"));
    ASSERT_TRUE(Skip());
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    EXPECT_EQ(Slot("Head socket")->GetCurObject(), Piece("Head"));
    EXPECT_EQ(Slot("Chest socket")->GetCurObject(), Piece("Block"));
    std::set<CStatueObject*> named;
    std::size_t occupied = 0;
    for (const char* name : {"Head socket", "Chest socket", "Tray 1", "Tray 2", "Tray 3"})
        if (const auto piece = Slot(name)->GetCurObject()) {
            ++occupied;
            named.insert(piece.get());
        }
    EXPECT_EQ(named.size(), occupied) << "no two slots name one piece";
    EXPECT_EQ(occupied, 3u);
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectColour(PixelAt(kStatueHead[0], kStatueHead[1]), kStatueStone, 16);
    ExpectColour(PixelAt(kStatueTray[0][0], kStatueTray[0][1]), kStatueTraySocket, 16);
    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Slot("Head socket")->GetCurObject(), Piece("Head"));
}

} // namespace
} // namespace Velto::Test
