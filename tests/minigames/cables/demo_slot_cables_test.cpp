// The Extras' switchboard played by SDL input, on the third page of tiles: each plug's socket
// and its cable's final slots are read back, one plug is let go once on its own socket (no
// move), and drags bring each cable's plug B into the socket paired with plug A's;
// the solved board survives a save. A skip of a fresh board finishes it with its plugs where
// they are.
#include <gtest/gtest.h>

#include "minigames/cables/cables2_connector.h"
#include "minigames/cables/cables2_link.h"
#include "minigames/cables/cables2_minigame.h"
#include "minigames/cables/cables2_slot.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Velto::Test {
namespace {

// The third page's tile at (416, 32).
constexpr int kSlotTileX = 132 + 416 + 48, kSlotTileY = 60 + 32 + 36;

class SlotCablesPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_SlotCables", kSlotTileX, kSlotTileY, "Scene.Switchboard", 3); }
    std::shared_ptr<CCables2Minigame> Board() const { return DynamicCast<CCables2Minigame>(Minigame()); }
    std::vector<std::string> Sockets() const {
        std::vector<std::string> names;
        for (const auto& link : Board()->GetLinks())
            for (const auto& plug : {link->GetConnectorA(), link->GetConnectorB()})
                names.push_back(plug->GetCurSlot() ? plug->GetCurSlot()->GetName() : "");
        return names;
    }
    bool AnyFlying() const {
        for (const auto& link : Board()->GetLinks())
            for (const auto& plug : {link->GetConnectorA(), link->GetConnectorB()})
                if (plug->IsFlightActive())
                    return true;
        return false;
    }
    // Pressed on the plug, carried slowly in thirty moves (a quick short one is the input's fast
    // grab), released at the point.
    void DragPlug(const std::shared_ptr<CCables2MGConnector>& plug, const vec2& to) {
        const vec2 from = plug->GetPositionAbsolute();
        const int ax = static_cast<int>(std::lround(from.x)), ay = static_cast<int>(std::lround(from.y));
        const int bx = static_cast<int>(std::lround(to.x)), by = static_cast<int>(std::lround(to.y));
        Button(ax, ay, true);
        for (int step = 1; step <= 30; ++step) {
            MoveTo(ax + (bx - ax) * step / 30, ay + (by - ay) * step / 30);
            Frame();
        }
        Button(bx, by, false);
        EXPECT_TRUE(FramesUntil([&] { return !AnyFlying(); }, 60));
        Frames(2);
    }
};

TEST_F(SlotCablesPlayTest, DragsJoinEachCableToAPairOfSocketsAndTheSavedBoardKeepsThem) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetLinks().size(), 2u);
    ASSERT_EQ(board->GetSlots().size(), 4u);
    EXPECT_FALSE(board->GetNeedInit());
    for (const auto& link : board->GetLinks()) {
        EXPECT_FALSE(link->CheckLink()) << link->GetName() << ": the set-up broke every accidental pair";
        EXPECT_EQ(link->GetFinalSlotA()->GetLinkedSlot(), link->GetFinalSlotB());
    }
    // Let go over its own socket, a little off its centre: no move, one drop.
    const auto first = board->GetLinks()[0]->GetConnectorA();
    const auto home = first->GetCurSlot();
    const vec2 near{home->GetPositionAbsolute().x + 12.0f, home->GetPositionAbsolute().y + 12.0f};
    DragPlug(first, near);
    EXPECT_EQ(first->GetCurSlot(), home);
    EXPECT_FALSE(first->IsCarried());
    EXPECT_EQ(home->GetConnector(), first);
    // Plug B of each cable into the socket linked with plug A's.
    for (const auto& link : board->GetLinks()) {
        if (board->IsFinished() || link->CheckLink())
            continue;
        const auto partner = link->GetConnectorA()->GetCurSlot()->GetLinkedSlot();
        ASSERT_TRUE(partner);
        DragPlug(link->GetConnectorB(), partner->GetPositionAbsolute());
        EXPECT_EQ(link->GetConnectorB()->GetCurSlot(), partner) << link->GetName();
    }
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 20));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    Frames(120);
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("slot_cables_solved");
    // Worked out apart from the renderer: the switchboard's face "#3A3145" between the first
    // two sockets, above the ropes' sag.
    const std::array<int, 3> face = PixelAt(375, 300);
    EXPECT_NEAR(face[0], 0x3A, 8);
    EXPECT_NEAR(face[1], 0x31, 8);
    EXPECT_NEAR(face[2], 0x45, 8);
    const auto solved = Sockets();

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_FALSE(reloaded->GetNeedInit());
    EXPECT_EQ(Sockets(), solved);
    for (const auto& link : reloaded->GetLinks()) {
        EXPECT_TRUE(link->CheckLink()) << link->GetName();
        EXPECT_EQ(link->GetFinalSlotA()->GetLinkedSlot(), link->GetFinalSlotB());
        for (const auto& plug : {link->GetConnectorA(), link->GetConnectorB()})
            EXPECT_EQ(plug->GetCurSlot()->GetConnector(), plug);
    }
}

TEST_F(SlotCablesPlayTest, ASkipFinishesWithThePlugsWhereTheyAre) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const auto before = Sockets();
    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Sockets(), before);
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
