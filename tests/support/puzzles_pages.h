// The Extras' pages of puzzle tiles as a player walks them: each page's tiles read from the
// running Extras scene (so a tile added later is walked too), a page shown by its arrows, a
// tile opened by its click and left by the puzzle's arrow back, and what the sound device
// mixes over an input.
#pragma once

#include "support/puzzle_game.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto {
class CProject_Hierarchy;
}

namespace Velto::Test {

class PuzzlesPages : public PuzzleGame {
protected:
    // Every puzzle scene's "Back" arrow to the Extras: 48 x 48 at (40, 680); the Extras' own
    // arrow to the main menu at the same place.
    static constexpr int kBackX = 64, kBackY = 704;
    // Each page's arrow back to the one before.
    static constexpr int kPreviousPageX = 132 + 16 + 32, kPreviousPageY = 60 + 504 + 22;
    // A tile's centre from its place on the page panel at (132, 60).
    static constexpr int TileX(int px) { return 132 + px + 48; }
    static constexpr int TileY(int py) { return 60 + py + 36; }

    struct Tile {
        std::string name;
        int page = 1;
        int x = 0;
        int y = 0;
        std::string node;
        std::string file;
        std::shared_ptr<CProject_Hierarchy> target;
    };

    // Every tile of every page: the CMinigameSwitcher children of each page panel, in order.
    std::vector<Tile> TilesOfThePages();
    // The page now shown (1 for "Puzzles", N for "Puzzles N"), 0 for none.
    int ShownPage() const;
    static std::string PanelName(int page);
    // From the Extras (any page or none shown) to the page by its arrows.
    bool ShowPage(int page);
    // Clicks the tile and waits for the scene it leads to.
    std::string OpenTile(int x, int y);
    // From a puzzle through its own arrow back to the Extras (clicked already when said so),
    // and on to the first page.
    bool BackToThePage(bool clicked = false);
    // The device's loudest sample over the input and the frame after it, with the music down
    // and every sound stopped first, so that what is heard is the input's.
    int Heard(const std::function<void()>& input);

    std::size_t pages_ = 0;
};

}  // namespace Velto::Test
