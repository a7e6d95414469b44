// The Extras' grid cables played by SDL input, on the third page of tiles: the seeded set-up is
// read back (each plug's cell, each cable's two cells) and undone by left-button drags, one of
// them onto a taken cell; the solved board survives a save without being built again. A fresh
// board keeps its plugs through the reset button and is laid out solved by a skip.
#include <gtest/gtest.h>

#include "hierarchy/gfx_interfaces.h"
#include "minigames/cables/cable_connector.h"
#include "minigames/cables/cable_cord.h"
#include "minigames/cables/cable_link.h"
#include "minigames/cables/cables_minigame.h"
#include "minigames/cables/physics_cable_object.h"
#include "reflection/rtti_cast.h"
#include "support/golden_checks.h"
#include "support/puzzle_game.h"

#include <algorithm>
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
    // The board's fades differ, so every rope of a joined pair shows its glow. At a point of a
    // rope's middle line away from the other ropes and the plugs, the frame is the frame
    // without the glow plus, by the additive rule, the glow picture's middle rows (as
    // ImageMagick decodes them) times the rope's colour and its pulsing alpha.
    void ExpectGlowAdded() {
        const auto board = Board();
        std::vector<std::shared_ptr<CPhysicsCableObject>> ropes;
        for (const auto& link : board->GetLinks()) {
            const auto rope = link->GetCord();
            ASSERT_TRUE(rope && rope->GetCord()) << link->GetName();
            EXPECT_TRUE(rope->IsAdditiveVisible()) << link->GetName();
            EXPECT_TRUE(rope->GetAdditiveStrip()->IsVisible()) << link->GetName();
            EXPECT_GT(rope->GetAdditiveStrip()->GetPrimitiveCount(), 0u) << link->GetName();
            ropes.push_back(rope);
        }
        const auto clear = [&](std::size_t owner, std::size_t index, const vec2& at) {
            for (std::size_t r = 0; r < ropes.size(); ++r) {
                const auto& particles = ropes[r]->GetCord()->GetParticles();
                for (std::size_t i = 0; i < particles.size(); ++i) {
                    const bool near = r == owner && (i + 4 > index && i < index + 4);
                    if (!near && std::hypot(particles[i].position.x - at.x, particles[i].position.y - at.y) < 16.0f)
                        return false;
                }
            }
            for (const auto& link : board->GetLinks())
                for (const auto& plug : {link->GetConnectorA(), link->GetConnectorB()}) {
                    const vec2 p = plug->GetPositionAbsolute();
                    if (std::hypot(p.x - at.x, p.y - at.y) < 32.0f)
                        return false;
                }
            return true;
        };
        std::size_t owner = 0, index = 0;
        bool found = false;
        for (std::size_t r = 0; r < ropes.size() && !found; ++r) {
            const auto& particles = ropes[r]->GetCord()->GetParticles();
            for (std::size_t i = 4; i + 4 < particles.size() && !found; ++i)
                if (clear(r, i, particles[i].position)) {
                    owner = r;
                    index = i;
                    found = true;
                }
        }
        ASSERT_TRUE(found) << "no rope point clear of the others";
        const auto& rope = ropes[owner];
        const vec2 at = rope->GetCord()->GetParticles()[index].position;
        const int x = static_cast<int>(std::floor(at.x)), y = static_cast<int>(std::floor(at.y));
        const SFrame with = ReadBack();
        for (const auto& each : ropes)
            each->SetAdditiveVisible(false);
        const SFrame without = ReadBack();
        for (const auto& each : ropes)
            each->SetAdditiveVisible(true);
        const SPicture glow =
            ReadPicture(VELTO_DEMO_DIR "/Game/pictures/puzzles/cables/cable_glow.png", dir_.File("glow"));
        ASSERT_EQ(glow.width, 64);
        ASSERT_EQ(glow.height, 16);
        // The pixel's centre lies within a pixel of the middle line: rows 6 to 9 of the glow.
        const color tint = rope->GetColorAbsolute();
        const float alpha = tint.a * rope->GetAdditiveFactor();
        const float tints[3] = {tint.r, tint.g, tint.b};
        const std::size_t last = rope->GetCord()->GetParticles().size() - 1;
        const int column = static_cast<int>(static_cast<float>(index) / static_cast<float>(last) * 64.0f);
        const std::uint8_t* seen = PixelOf(with, x, y);
        const std::uint8_t* below = PixelOf(without, x, y);
        for (int c = 0; c < 3; ++c) {
            double low = 255.0, high = 0.0;
            for (int row = 6; row <= 9; ++row) {
                const double added = glow.At(column, row)[c] * tints[c] * alpha;
                low = std::min(low, std::min(255.0, below[c] + added));
                high = std::max(high, std::min(255.0, below[c] + added));
            }
            EXPECT_GE(seen[c], low - 4.0) << "channel " << c << " at (" << x << ", " << y << ")";
            EXPECT_LE(seen[c], high + 4.0) << "channel " << c << " at (" << x << ", " << y << ")";
        }
        EXPECT_GT(seen[0], below[0]) << "the glow brightens the rope";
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
    ExpectGlowAdded();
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
