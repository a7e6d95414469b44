// The Extras' Puzzles page as a player plays it, on one profile: a tile opened after another
// puzzle opens its own board, not the first one the profile opened.
#include "support/puzzle_game.h"

#include <memory>
#include <string>

#include "game/project/project_nodes.h"
#include "game/zoom/scene_switchers.h"
#include "minigames/framework/base_minigame.h"

namespace Velto::Test {
namespace {

// A tile's centre from its place on the page panel at (132, 60).
constexpr int TileX(int px) { return 132 + px + 48; }
constexpr int TileY(int py) { return 60 + py + 36; }
// Every puzzle scene's "Back" arrow to the Extras: 48 x 48 at (40, 680).
constexpr int kBackX = 64, kBackY = 704;

class DemoPuzzlesPageTest : public PuzzleGame {
protected:
    // From a puzzle through its own arrow back to the Extras, and on to the first page.
    bool BackToThePage() {
        Click(kBackX, kBackY);
        if (!FramesUntil([&] { return Current() == "DExtras"; }, 80))
            return false;
        Settle();
        if (!Shown("Scene.Puzzles")) {
            Click(kPuzzlesButtonX, kPuzzlesButtonY);
            if (!FramesUntil([&] { return Shown("Scene.Puzzles"); }, 10))
                return false;
        }
        return true;
    }
    // Clicks the tile and waits for the scene it leads to.
    std::string OpenTile(int x, int y) {
        const std::string before = Current();
        Click(x, y);
        FramesUntil([&] { return Current() != before; }, 80);
        Settle();
        return Current();
    }
};

TEST_F(DemoPuzzlesPageTest, ASecondTileOpensItsOwnBoardAndARestartKeepsItSo) {
    if (!OpenPuzzle("PZ_Lamps", TileX(32), TileY(32), "Scene.Lamps"))
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(BackToThePage()) << Current();
    EXPECT_EQ(OpenTile(TileX(160), TileY(32)), "PZ_SwitchTriangles");
    EXPECT_TRUE(Find<CBaseMinigame>("Scene.Triangles")) << "the triangles' own minigame";
    EXPECT_FALSE(Find<CBaseMinigame>("Scene.Lamps"));

    // The profile's saved content must not send a later tile to the first board either.
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(PastTheSplash());
    Click(340, 664);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "DExtras"; }));
    Settle();
    Click(kPuzzlesButtonX, kPuzzlesButtonY);
    ASSERT_TRUE(FramesUntil([&] { return Shown("Scene.Puzzles"); }, 10));
    EXPECT_EQ(OpenTile(TileX(288), TileY(32)), "PZ_RotatingFields");
    ASSERT_TRUE(BackToThePage()) << Current();
    EXPECT_EQ(OpenTile(TileX(32), TileY(32)), "PZ_Lamps");
}

}  // namespace
}  // namespace Velto::Test
