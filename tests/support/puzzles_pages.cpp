/*
 * Reads the tiles of the Extras' puzzle pages from the scene tree and moves between those pages by
 * clicks. Collecting the tiles also counts the pages, and the search for the shown page stops at
 * that count, so the collecting has to come first.
 */
#include "support/puzzles_pages.h"

#include "game/project/project_nodes.h"
#include "game/zoom/scene_switchers.h"

namespace Velto::Test {

std::vector<PuzzlesPages::Tile> PuzzlesPages::TilesOfThePages() {
    std::vector<Tile> tiles;
    pages_ = 0;
    for (int page = 1;; ++page) {
        // The first page number without a panel ends the search, so the pages must be numbered
        // without a gap.
        const auto panel = Find<CHierarchyObject>(PanelName(page));
        if (!panel)
            break;
        pages_ = page;
        for (std::size_t index = 0; index < panel->GetChildCount(); ++index) {
            const auto switcher = DynamicCast<CMinigameSwitcher>(panel->GetChild(index));
            // Passes over the panel's other children. A switcher without a target is still listed,
            // with an empty node and file.
            if (!switcher)
                continue;
            const std::shared_ptr<CProject_Hierarchy> target = switcher->GetTargetHierarchy();
            Tile tile;
            tile.name = switcher->GetName();
            tile.page = page;
            tile.x = TileX(static_cast<int>(switcher->GetPosition().x));
            tile.y = TileY(static_cast<int>(switcher->GetPosition().y));
            tile.node = target ? target->GetName() : std::string();
            tile.file = target ? target->GetHierarchyFileName() : std::string();
            tile.target = target;
            tiles.push_back(tile);
        }
    }
    return tiles;
}

// Answers 0 when none of the counted pages shows.
int PuzzlesPages::ShownPage() const {
    for (int page = 1; page <= static_cast<int>(pages_); ++page)
        if (Shown(PanelName(page)))
            return page;
    return 0;
}

std::string PuzzlesPages::PanelName(int page) {
    return page == 1 ? std::string("Scene.Puzzles") : "Scene.Puzzles " + std::to_string(page);
}

bool PuzzlesPages::ShowPage(int page) {
    if (ShownPage() == 0) {
        Click(kPuzzlesButtonX, kPuzzlesButtonY);
        if (!FramesUntil([&] { return ShownPage() != 0; }, 10))
            return false;
    }
    // Turns one page at a time and waits for the change, so 1 to 3 takes two clicks. The guard
    // ends the loop after eight turns if the page is never reached.
    for (int guard = 0; guard < 8 && ShownPage() != page; ++guard) {
        const int from = ShownPage();
        if (from < page)
            Click(kNextPageX, kNextPageY);
        else
            Click(kPreviousPageX, kPreviousPageY);
        if (!FramesUntil([&] { return ShownPage() != from; }, 10))
            return false;
    }
    return ShownPage() == page;
}

// The wait may run out: a tile that opens nothing gives back the name of the node current before
// the click.
std::string PuzzlesPages::OpenTile(int x, int y) {
    const std::string before = Current();
    Click(x, y);
    FramesUntil([&] { return Current() != before; }, 80);
    Settle();
    return Current();
}

// Pass true when the way back was already clicked. Success means that the first page shows.
bool PuzzlesPages::BackToThePage(bool clicked) {
    if (!clicked)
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

int PuzzlesPages::Heard(const std::function<void()>& input) {
    Hush();
    // Reset after Hush(), whose own frames would otherwise count towards the peak.
    audioPeak_ = 0;
    input();
    Frame();
    return audioPeak_;
}

}  // namespace Velto::Test
