// The Extras' grid cables played by SDL input, on the third page of tiles: the seeded set-up is
// read back (each plug's cell, each cable's two cells) and undone by left-button drags, one of
// them onto a taken cell; the solved board survives a save without being built again. A fresh
// board keeps its plugs through the reset button and is laid out solved by a skip.
#include <gtest/gtest.h>

#include "minigames/cables/cable_connector.h"
#include "minigames/cables/cable_link.h"
#include "minigames/cables/cables_minigame.h"
#include "minigames/cables/physics_cable_object.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <array>
#include <cmath>

namespace Velto::Test {
namespace {

// The third page's tile at (288, 32); the board at (362, 234), cells of 100.
constexpr int kGridTileX = 132 + 288 + 48, kGridTileY = 60 + 32 + 36;
constexpr int kResetX = 928, kResetY = 704;

class GridCablesPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_GridCables", kGridTileX, kGridTileY, "Scene.Cables", 3); }
    std::shared_ptr<CCablesMinigame> Board() const { return DynamicCast<CCablesMinigame>(Minigame()); }
    std::vector<std::pair<int, int>> Cells() const {
        std::vector<std::pair<int, int>> cells;
        for (const auto& link : Board()->GetLinks())
            for (const auto& plug : {link->GetConnectorA(), link->GetConnectorB()})
                cells.emplace_back(plug->GetConnectorX(), plug->GetConnectorY());
        return cells;
    }
    // Pressed on the plug, carried in eight moves, released on the cell's centre.
    void DragPlug(const std::shared_ptr<CCableConnector>& plug, int x, int y) {
        const vec2 from = plug->GetPositionAbsolute();
        const vec2 to = Board()->GetCellCenter(x, y);
        const int ax = static_cast<int>(std::lround(from.x)), ay = static_cast<int>(std::lround(from.y));
        const int bx = static_cast<int>(std::lround(to.x)), by = static_cast<int>(std::lround(to.y));
        Button(ax, ay, true);
        for (int step = 1; step <= 8; ++step)
            MoveTo(ax + (bx - ax) * step / 8, ay + (by - ay) * step / 8);
        Button(bx, by, false);
        Frames(3);
    }
    // Each cable's plug A onto the cell plug B does not hold, then B onto the other; the count
    // of drops onto taken cells.
    int SolveByDrags() {
        const auto board = Board();
        int swaps = 0;
        for (const auto& link : board->GetLinks()) {
            const auto a = link->GetConnectorA();
            const auto b = link->GetConnectorB();
            const std::pair<int, int> start{link->GetStartX(), link->GetStartY()};
            const std::pair<int, int> end{link->GetEndX(), link->GetEndY()};
            const std::pair<int, int> bCell{b->GetConnectorX(), b->GetConnectorY()};
            const std::pair<int, int> forA = bCell == start ? end : start;
            const std::pair<int, int> forB = forA == start ? end : start;
            for (const auto& [plug, cell] : {std::make_pair(a, forA), std::make_pair(b, forB)}) {
                if (plug->GetConnectorX() == cell.first && plug->GetConnectorY() == cell.second)
                    continue;
                swaps += board->GetConnectorAt(cell.first, cell.second) ? 1 : 0;
                DragPlug(plug, cell.first, cell.second);
                EXPECT_EQ(plug->GetConnectorX(), cell.first) << link->GetName();
                EXPECT_EQ(plug->GetConnectorY(), cell.second) << link->GetName();
            }
        }
        return swaps;
    }
    int Built() const {
        const auto root = Board()->FindChild("CONNECTORS_ROOT");
        return root ? static_cast<int>(root->GetChildren().size()) : -1;
    }
};

TEST_F(GridCablesPlayTest, DragsPutEveryPlugOnItsSymbolsAndTheSavedBoardIsNotBuiltAgain) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetLinks().size(), 3u);
    EXPECT_FALSE(board->GetNeedInit());
    EXPECT_EQ(Built(), 9) << "six plugs and three ropes";
    for (const auto& link : board->GetLinks())
        EXPECT_FALSE(link->IsLinkOk()) << link->GetName();
    EXPECT_GT(SolveByDrags(), 0) << "at least one drop swapped two plugs";
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 20));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Frames(120);
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("grid_cables_solved");
    // Worked out apart from the renderer: the board's outline "#C9B37E" at its upper-left
    // corner, 2 pixels in.
    const std::array<int, 3> edge = PixelAt(364, 236);
    EXPECT_NEAR(edge[0], 0xC9, 8);
    EXPECT_NEAR(edge[1], 0xB3, 8);
    EXPECT_NEAR(edge[2], 0x7E, 8);
    // Every rope ends on its plug B.
    for (const auto& link : board->GetLinks()) {
        const auto cord = link->GetCord();
        const vec2 end = cord->LocalToWorld({cord->GetWidth(), cord->GetHeight() * 0.5f}, true);
        EXPECT_NEAR(end.x, link->GetConnectorB()->GetPositionAbsolute().x, 0.5f);
        EXPECT_NEAR(end.y, link->GetConnectorB()->GetPositionAbsolute().y, 0.5f);
    }
    const auto solvedCells = Cells();

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_FALSE(reloaded->GetNeedInit());
    EXPECT_EQ(Built(), 9) << "nothing built again";
    EXPECT_EQ(reloaded->GetSymbolPanels().size(), 9u);
    EXPECT_EQ(Cells(), solvedCells);
    for (const auto& link : reloaded->GetLinks()) {
        EXPECT_TRUE(link->IsLinkOk()) << link->GetName();
        for (const auto& plug : {link->GetConnectorA(), link->GetConnectorB()}) {
            EXPECT_TRUE(plug->IsAtCorrectPlace());
            EXPECT_EQ(reloaded->GetConnectorAt(plug->GetConnectorX(), plug->GetConnectorY()), plug);
        }
    }
}

TEST_F(GridCablesPlayTest, TheResetButtonKeepsTheBoardAndASkipPlacesEveryPlug) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const auto before = Cells();
    Reset(kResetX, kResetY);
    Frames(2);
    EXPECT_EQ(Cells(), before);
    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(board->IsFinished());
    for (const auto& link : board->GetLinks()) {
        EXPECT_TRUE(link->IsLinkOk()) << link->GetName();
        EXPECT_EQ(link->GetConnectorA()->GetConnectorX(), link->GetStartX());
        EXPECT_EQ(link->GetConnectorB()->GetConnectorY(), link->GetEndY());
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
