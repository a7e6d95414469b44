// The match-many board without the demo: the editor's tile generation, the grid read from the
// tiles' positions, the look-up of a tile's cell, the board built once at the start with its
// start pick items, and the board restored from a saved game.
#include "matchmany_fixture.h"

#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"

#include <random>
#include <set>

namespace Velto::Test {
namespace {

// Checks how a match-many board gets its cells and its contents: tiles are generated or placed by
// hand, their positions become a grid, the board is built, and a saved tree is read back for
// comparison. Most tests call NewBoard, then make templates and load, then set tile flags, and
// only then start the board, because the build acts on the flags as they stand at that moment. The
// grid cases skip loading and building and work on hand-placed tiles alone. A reloaded board lives
// in a second hierarchy held by the fixture, which the test using it clears at its end.
class MatchManyBoardTest : public MatchManyKit {
protected:
    // Saves the hierarchy as XML and reads it into a second one; the loaded board.
    std::shared_ptr<CMMLoggedBoard> SaveAndReload() {
        CMemoryStreamWriter xml;
        EXPECT_TRUE(hierarchy->SaveToXmlStream(xml));
        CMemoryStreamReader reader(xml.GetBytes());
        const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
        // Kept in the fixture's member, so the second tree outlives this helper and the returned
        // board still has its hierarchy.
        second = MakeSecondHierarchy();
        // The null check comes first, so a document that cannot be read is reported here and not
        // dereferenced. The helper still goes on after a failure, which is why the caller asserts
        // the returned board before using it.
        EXPECT_TRUE(node && second->LoadFromXml(*node));
        return DynamicCast<CMMLoggedBoard>(second->FindObjectByPath("Board"));
    }
    // Tiles placed by hand under a fresh board (no generation), at those local positions.
    std::vector<std::shared_ptr<CMMTile>> PlaceTiles(const std::vector<vec2>& at) {
        // Unlike NewBoard this does not delete an earlier board, so a caller that places tiles
        // repeatedly removes the old one first.
        board = Make<CMMLoggedBoard>("Board");
        const auto tiles = Make<CWidget>("Tiles", board);
        std::vector<std::shared_ptr<CMMTile>> made;
        for (std::size_t k = 0; k < at.size(); ++k) {
            // These names do not follow the "tile_row_column" pattern that Tile() looks for. The
            // returned list, in the order of the given positions, is how a test reaches them.
            made.push_back(Make<CMMTile>("t" + std::to_string(k), tiles));
            made.back()->SetPosition(at[k]);
        }
        return made;
    }

    std::shared_ptr<CHierarchy> second;
};

TEST_F(MatchManyBoardTest, TheDefaultsGenerate450NamedTilesInRowsAndColumns) {
    // Made directly and not through NewBoard, which would overwrite the counts and the tile size
    // whose defaults are checked here.
    board = Make<CMMLoggedBoard>("Board");
    const auto tiles = Make<CWidget>("Tiles", board);
    // Made before the generation, so it takes child index 0 and the generated tiles start at index
    // 1.
    const auto kept = Make<CPanel>("Kept", tiles);
    // The editor's command: setting the field makes the tiles and clears it again.
    ASSERT_TRUE(board->FindProperty("Generate tiles", "Tiles generation")->SetBool(true));
    EXPECT_EQ(board->FindProperty("Generate tiles", "Tiles generation")->GetText(), "0");
    // 15 rows of 30 tiles are 450, and the kept panel makes 451.
    ASSERT_EQ(tiles->GetChildCount(), 451u);
    EXPECT_EQ(tiles->GetChild(0), kept) << "what the designer had made stays";
    std::set<std::string> names;
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 30; ++column) {
            // Tiles are stored row by row after the panel: row 2, column 3 is child 1 + 2 * 30 + 3
            // = 64.
            const auto tile = DynamicCast<CMMTile>(tiles->GetChild(1 + static_cast<std::size_t>(row * 30 + column)));
            ASSERT_TRUE(tile);
            SCOPED_TRACE(tile->GetName());
            EXPECT_EQ(tile->GetName(), "tile_" + std::to_string(row) + "_" + std::to_string(column));
            EXPECT_EQ(tile->GetPosition().x, 25.0f * static_cast<float>(column));
            EXPECT_EQ(tile->GetPosition().y, 25.0f * static_cast<float>(row));
            EXPECT_EQ(tile->GetWidth(), 25.0f);
            EXPECT_EQ(tile->GetHeight(), 25.0f);
            EXPECT_EQ(tile->GetTextureName(), "tile_template.png");
            names.insert(tile->GetName());
        }
    // A set drops duplicates, so 450 entries prove that no two tiles share a name.
    EXPECT_EQ(names.size(), 450u);
    EXPECT_TRUE(names.count("tile_14_29"));

    // A count below one makes nothing in that direction; the existing tiles stay.
    ASSERT_TRUE(board->FindProperty("Rows count", "Tiles generation")->SetInt(0));
    // Called directly this time, without the command field. An unchanged count of 451 shows that
    // the call neither adds tiles nor replaces the earlier ones.
    board->GenerateTiles();
    EXPECT_EQ(tiles->GetChildCount(), 451u);
}

TEST_F(MatchManyBoardTest, AnInspectionTreeGeneratesNothingAndKeepsTheCommandSet) {
    // A tree apart from the kit's hierarchy, so the test gives it an owner and clears it itself.
    const std::shared_ptr<CHierarchy> editor = CreateHierarchy(true, false);
    editor->SetOwner(host);
    const auto edited =
        DynamicCast<CMatchManyMinigame>(editor->NewObjectOfClass("Edited", CMatchManyMinigame::StaticClassInfo(),
                                                                 nullptr));
    ASSERT_TRUE(edited);
    ASSERT_TRUE(edited->FindProperty("Generate tiles", "Tiles generation")->SetBool(true));
    // Setting the field here only stores the value: no "Tiles" child appears and the text stays
    // "1", where the running board in the test above made its tiles and went back to "0".
    EXPECT_FALSE(edited->FindChild("Tiles"));
    EXPECT_EQ(edited->FindProperty("Generate tiles", "Tiles generation")->GetText(), "1");
    // On a running board the first load sets the loaded mark, as the build test below checks. Here
    // the same call must leave it unset.
    edited->OnLoaded();
    EXPECT_FALSE(edited->IsLoadedFromSave()) << "nothing of the run-time state either";
    editor->Clear();
}

TEST_F(MatchManyBoardTest, TheGridIsReadFromTheTilesPositions) {
    struct Case {
        const char* what;
        std::vector<vec2> at;
        // A column count of 0 means that the row lengths are not compared for that case.
        std::size_t rows, columns;
        // For each tile its (column, row).
        std::vector<vec2> cells;
    };
    // Every case uses a tolerance of 10, so 9.9 joins a column and exactly 10 starts another. In x
    // the gap of 50 between 25 and 75 leaves column 2 empty and puts the tile at 75 in column 3;
    // in y the same gap yields the neighbouring rows 1 and 2. A tile pushed out of its cell by a
    // later one is expected at -1, -1.
    const std::vector<Case> cases = {
        {"x values 9.9 apart share a column", {{0, 0}, {9.9f, 25}}, 2, 1, {{0, 0}, {0, 1}}},
        // A step no wider than the tolerance fills even its own gap: the count is not checked.
        {"x values 10 apart do not", {{0, 0}, {10, 25}}, 2, 0, {{0, 0}, {1, 1}}},
        {"a missing middle column becomes an empty one",
         {{0, 0}, {25, 0}, {75, 0}, {100, 0}},
         1,
         5,
         {{0, 0}, {1, 0}, {3, 0}, {4, 0}}},
        // Stored levels rely on the wider threshold in y: 50 < 2 * 25 + 20.
        {"a missing middle row gains no row",
         {{0, 0}, {0, 25}, {0, 75}, {0, 100}},
         4,
         1,
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        {"a single tile gives one cell", {{40, 60}}, 1, 1, {{0, 0}}},
        {"a later tile in the same cell replaces the earlier", {{0, 0}, {3, 3}}, 1, 1, {{-1, -1}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::shared_ptr<CMMTile>> tiles = PlaceTiles(c.at);
        ObjectGrid grid;
        CMatchManyMinigame::BuildTileGrid(grid, board, "CMMTile", 10.0f);
        ASSERT_EQ(grid.size(), c.rows);
        for (const auto& row : grid)
            if (c.columns != 0)
                EXPECT_EQ(row.size(), c.columns);
        for (std::size_t k = 0; k < tiles.size(); ++k) {
            const vec2 cell = FindObjectCellInGrid(tiles[k], grid);
            EXPECT_EQ(cell.x, c.cells[k].x) << k;
            EXPECT_EQ(cell.y, c.cells[k].y) << k;
        }
        hierarchy->DeleteObject(board);
    }
    // Given two rows beforehand, so a call that cleared the grid before looking at the root would
    // be noticed.
    ObjectGrid untouched(2);
    CMatchManyMinigame::BuildTileGrid(untouched, nullptr, "CMMTile", 10.0f);
    EXPECT_EQ(untouched.size(), 2u) << "no root changes nothing";
}

TEST_F(MatchManyBoardTest, ATilesCellIsColumnFirstAndTheStoredCellAgreesWithTheScan) {
    // The two sides differ in length, so swapped rows and columns cannot pass unnoticed. Tile()
    // takes the row first while a cell holds the column in x: Tile(2, 5) is found at x = 5, y = 2.
    NewBoard(8, 4);
    LoadAll();
    Start();
    ASSERT_EQ(board->GetRowCount(), 4u);
    ASSERT_EQ(board->GetRowLength(), 8u);
    const vec2 cell = FindObjectCellInGrid(Tile(2, 5), board->GetGrid());
    EXPECT_EQ(cell.x, 5.0f);
    EXPECT_EQ(cell.y, 2.0f);
    EXPECT_EQ(FindObjectCellInGrid(nullptr, board->GetGrid()).x, -1.0f);
    EXPECT_EQ(FindObjectCellInGrid(nullptr, board->GetGrid()).y, -1.0f);
    EXPECT_EQ(board->FindTileCell(nullptr).x, -1.0f);

    // Tiles moved into other cells and deleted, the grid rebuilt now and then: the board's
    // answer is the scan's for every tile, also for tiles the grid has lost.
    std::mt19937 random(257);
    // Shared pointers keep deleted tiles alive, so they can still be looked up, and even picked
    // again, in later rounds.
    std::vector<std::shared_ptr<CMMTile>> tiles;
    for (CHierarchyObject* child : board->FindChild("Tiles")->GetChildren())
        tiles.push_back(DynamicCast<CMMTile>(child->GetSelf()));
    ObjectGrid grid = board->GetGrid();
    for (int round = 0; round < 40; ++round) {
        const std::size_t pick = random() % tiles.size();
        // Every fifth round, starting with round 4, deletes a tile, eight times in all; the other
        // rounds move one.
        if (round % 5 == 4) {
            hierarchy->DeleteObject(tiles[pick]);
        } else {
            // Whole multiples of the tile size put the tile exactly on a cell's position, quite
            // possibly one that another tile already holds.
            tiles[pick]->SetPosition(
                {25.0f * static_cast<float>(random() % 8), 25.0f * static_cast<float>(random() % 4)});
        }
        if (round % 3 == 2) {
            CMatchManyMinigame::BuildTileGrid(grid, board, "CMMTile", 10.0f);
        }
        for (const std::shared_ptr<CMMTile>& tile : tiles) {
            // Compared after every single change, so an outdated stored cell shows in the round
            // that caused it. The scan reads the same grid and serves as the reference.
            const vec2 cached = board->FindTileCell(tile);
            const vec2 scanned = FindObjectCellInGrid(tile, board->GetGrid());
            ASSERT_EQ(cached.x, scanned.x) << tile->GetName() << " round " << round;
            ASSERT_EQ(cached.y, scanned.y) << tile->GetName() << " round " << round;
        }
    }
}

TEST_F(MatchManyBoardTest, TheBoardIsBuiltOnceAndPutsItsStartPickItems) {
    NewBoard(4, 3);
    const auto red = MakeTemplate("Red", "red.png");
    const auto item = MakeTemplate<CMMHOPickItem>("Item", "item.png");
    SetGuidProperty(board, "HO item template", item);
    const auto explosion = Make<CWidget>("Not an explosion", board);
    FillAndLoad({red});
    EXPECT_FALSE(board->IsBoardReady());
    EXPECT_TRUE(board->IsLoadedFromSave()) << "a first load marks the board";
    EXPECT_TRUE(board->IsPaused());
    // The pick item's template lies in the same group, yet only the gem is listed. The entries are
    // weak references, hence the lock below.
    ASSERT_EQ(board->GetGemTemplates().size(), 1u);
    EXPECT_EQ(board->GetGemTemplates()[0].lock(), red);

    const auto generating = Tile(1, 2);
    const auto starting = Tile(2, 3);
    // Both tiles are generation points but only one also has the start flag, which separates the
    // effect of the two settings.
    ASSERT_TRUE(generating->FindProperty("Is HO generation point", "")->SetBool(true));
    ASSERT_TRUE(starting->FindProperty("Is HO generation point", "")->SetBool(true));
    ASSERT_TRUE(starting->FindProperty("HOPickItem generate at start", "")->SetBool(true));
    const auto oldGem = starting->GetCurrentGem();
    ASSERT_TRUE(oldGem);

    board->BuildBoard();
    EXPECT_TRUE(board->IsBoardReady());
    EXPECT_TRUE(board->IsActive());
    // Comparing whole vectors checks the order too: the tile in row 1 comes before the one in row
    // 2.
    EXPECT_EQ(board->GetHOGenerationTiles(), (std::vector<std::shared_ptr<CMMTile>>{generating, starting}));
    const auto placed = DynamicCast<CMMHOPickItem>(starting->GetCurrentGem());
    ASSERT_TRUE(placed) << "the start tile was cleared and took a pick item";
    // Looked up by GUID because the test's own pointer keeps the old gem alive; only the hierarchy
    // can tell that it was removed.
    EXPECT_FALSE(hierarchy->FindObjectByGuid(oldGem->GetGuid()));
    EXPECT_GE(placed->GetBarricadeTimer(), 5.0f) << "its barricades were built and the timer drawn";
    EXPECT_EQ(placed->GetTemplateObject(), item);
    EXPECT_EQ(starting->GetChildCount(), 1u);
    EXPECT_TRUE(DynamicCast<CMMGem>(generating->GetCurrentGem())) << "a generation point alone keeps its gem";

    // A second activation changes nothing: no second pick item, the lists as they were.
    const std::size_t children = starting->GetChildCount();
    // The same item could be rebuilt in place without changing the pointer or the child count, so
    // the timer is remembered as well.
    const float drawn = placed->GetBarricadeTimer();
    board->BuildBoard();
    EXPECT_EQ(starting->GetCurrentGem(), placed);
    EXPECT_EQ(starting->GetChildCount(), children);
    EXPECT_EQ(placed->GetBarricadeTimer(), drawn) << "no second build";
    EXPECT_EQ(board->GetHOGenerationTiles().size(), 2u);
}

TEST_F(MatchManyBoardTest, AStartTileWithoutAPickItemTemplateIsOnlyCleared) {
    NewBoard(2, 2);
    // No "HO item template" is set on this board, so the build has nothing to put in place of the
    // gem it removes.
    FillAndLoad({MakeTemplate("Red", "red.png")});
    const auto starting = Tile(0, 1);
    starting->FindProperty("Is HO generation point", "")->SetBool(true);
    starting->FindProperty("HOPickItem generate at start", "")->SetBool(true);
    Start();
    EXPECT_EQ(starting->GetChildCount(), 0u);
    EXPECT_FALSE(starting->GetCurrentGem());
    EXPECT_TRUE(starting->GetGemTemplate()) << "its gem template stays for the refill";
}

TEST_F(MatchManyBoardTest, ASavedBoardIsRestoredWithoutClearingOrPickItems) {
    NewBoard(3, 3);
    const auto red = MakeTemplate("Red", "red.png");
    const auto item = MakeTemplate<CMMHOPickItem>("Item", "item.png");
    SetGuidProperty(board, "HO item template", item);
    FillAndLoad({red});
    const auto starting = Tile(0, 0);
    starting->FindProperty("Is HO generation point", "")->SetBool(true);
    starting->FindProperty("HOPickItem generate at start", "")->SetBool(true);
    // The start puts a pick item on tile 0,0 before the save, so the file already holds the result
    // of the start step.
    Start();
    // Two gems fall as the game is saved.
    for (const auto& [row, column] : {std::pair{1, 1}, std::pair{2, 0}}) {
        const auto gem = Tile(row, column)->GetCurrentGem();
        // The position is relative to the tile: -25 is one tile height above its resting place, as
        // for a gem halfway through a move.
        gem->SetPosition({0.0f, -25.0f});
        gem->SetState(CMMObject::kMovingIn);
    }
    const auto loaded = SaveAndReload();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsLoadedFromSave());
    EXPECT_TRUE(loaded->IsBoardReady()) << "restored without the board build";
    ASSERT_EQ(loaded->GetRowCount(), 3u);
    ASSERT_EQ(loaded->GetRowLength(), 3u);
    ASSERT_EQ(loaded->GetHOGenerationTiles().size(), 1u);
    // TileAt takes the column first, the reverse of the kit's Tile().
    const auto restoredStart = loaded->TileAt(0, 0);
    ASSERT_EQ(restoredStart->GetChildCount(), 1u);
    const auto restoredItem = DynamicCast<CMMHOPickItem>(restoredStart->GetCurrentGem());
    ASSERT_TRUE(restoredItem);
    // A pick item placed by the build has a timer of at least 5, as the build test shows, so 0
    // tells a restored item from a newly placed one.
    EXPECT_EQ(restoredItem->GetBarricadeTimer(), 0.0f) << "no pick item is made again";
    const auto falling = loaded->TileAt(1, 1)->GetCurrentGem();
    ASSERT_TRUE(falling);
    EXPECT_EQ(falling->GetState(), CMMObject::kMovingIn);
    EXPECT_EQ(falling->GetPosition().y, -25.0f);
    // Each tile has both a saved object and a gem template. A load that made an object from the
    // template again would leave two children.
    for (std::int32_t row = 0; row < 3; ++row)
        for (std::int32_t column = 0; column < 3; ++column)
            EXPECT_EQ(loaded->TileAt(column, row)->GetChildCount(), 1u) << "nothing cloned twice";
    // The activation after the restore changes no list.
    loaded->BuildBoard();
    // Going through the build once more must neither list the generation tile a second time nor
    // replace the restored item or draw its timer.
    EXPECT_EQ(loaded->GetHOGenerationTiles().size(), 1u);
    EXPECT_EQ(restoredItem->GetBarricadeTimer(), 0.0f);
    EXPECT_EQ(loaded->TileAt(0, 0)->GetCurrentGem(), restoredItem);
    second->Clear();
}

} // namespace
} // namespace Velto::Test
