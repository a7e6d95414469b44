// Debian's sokoban level files read as board texts: each file's rows, columns and refused
// squares against a reading of the same rule in python (scripts/sokoban_board_counts.py wrote
// tests/data/sokoban/cavepacker_boards.txt), and every wall, floor and goal square of each
// level a cell of the right kind on a board.
#include "minigames/framework/minigame_fixture.h"

#include "minigames/sokoban/sokoban_board.h"
#include "minigames/sokoban/sokoban_cell.h"
#include "minigames/sokoban/sokoban_layouts.h"
#include "scene/group.h"
#include "support/test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

constexpr const char* kLevelFolder = "/usr/share/games/cavepacker/maps";

struct SExpectedBoard {
    int rows = 0;
    int columns = 0;
    // Line and column of each square the reader must refuse, in the order of its report. These are
    // positions in the text, not cell indexes.
    std::vector<std::pair<int, int>> refused;
};

// An unindented line holds a name, the rows and the columns and starts a board. Each line after it
// that is indented by two spaces adds one refused position to that board.
std::map<std::string, SExpectedBoard> ReadExpectedBoards() {
    std::map<std::string, SExpectedBoard> boards;
    std::istringstream lines(ReadFileBytes(DataFile("sokoban/cavepacker_boards.txt")));
    std::string line;
    SExpectedBoard* current = nullptr;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        if (line.rfind("  ", 0) == 0 && current != nullptr) {
            std::pair<int, int> at;
            fields >> at.first >> at.second;
            current->refused.push_back(at);
            continue;
        }
        std::string name;
        SExpectedBoard board;
        fields >> name >> board.rows >> board.columns;
        // Points at the entry inside the map, not at the local board, so the indented lines that
        // follow fill the stored copy. Later insertions leave the pointer valid because std::map
        // does not move its elements.
        current = &(boards[name] = board);
    }
    return boards;
}

std::vector<std::filesystem::path> LevelFiles(bool levelsOnly) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error code turns a folder that cannot be opened into an empty listing instead of an
    // exception, so the minimum counts in the tests are what report it.
    for (const auto& entry : std::filesystem::directory_iterator(kLevelFolder, error)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".sok" || (!levelsOnly && extension == ".sol"))
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the every-fourth selection below pick the same
    // levels on each run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadLevel(const std::filesystem::path& path) {
    // Binary mode keeps carriage returns, which the board reader counts as content, on any
    // platform.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(SokobanLevelFilesTest, EveryFileGivesTheGridAndTheRefusedSquaresTheIndependentReadingGives) {
    const std::map<std::string, SExpectedBoard> expected = ReadExpectedBoards();
    const std::vector<std::filesystem::path> files = LevelFiles(false);
    ASSERT_GE(files.size(), 2000u) << "the level files of cavepacker-data (scripts/setup.sh installs it)";
    // Equal counts and the lookup of each name below make the match one to one, so a table entry
    // without a file fails too.
    ASSERT_EQ(files.size(), expected.size());
    std::size_t refusedSquares = 0;
    for (const std::filesystem::path& path : files) {
        const std::string name = path.filename().string();
        SCOPED_TRACE(name);
        const auto found = expected.find(name);
        ASSERT_NE(found, expected.end());
        SLayoutReport report;
        const SBoardText board = ReadBoardText(ReadLevel(path), &report);
        EXPECT_EQ(board.rows, found->second.rows);
        EXPECT_EQ(board.columns, found->second.columns);
        std::vector<std::pair<int, int>> refused;
        for (const SLayoutIssue& issue : report)
            refused.emplace_back(issue.line, issue.column);
        EXPECT_EQ(refused, found->second.refused);
        // Counted so that empty lists on both sides cannot pass for agreement.
        refusedSquares += refused.size();
    }
    EXPECT_GT(refusedSquares, 1000u) << "boxes on goals and players are not board squares here";
}

class SokobanLevelBoardsTest : public MinigameKit {
protected:
    void SetUp() override {
        CSokobanBoard::StaticClassInfo();
        CSokobanCell::StaticClassInfo();
        CGroup::StaticClassInfo();
        MinigameKit::SetUp();
    }
};

TEST_F(SokobanLevelBoardsTest, WallsAreUnwalkableCellsAndFloorAndGoalsWalkableOnes) {
    // Every fourth level: a board makes and deletes its cells through the hierarchy, which in
    // a sanitized build on a loaded machine costs most of a minute for all of them; the reader
    // above sees every file.
    std::vector<std::filesystem::path> files;
    const std::vector<std::filesystem::path> levels = LevelFiles(true);
    for (std::size_t index = 0; index < levels.size(); index += 4)
        files.push_back(levels[index]);
    // With a step of 4, 250 picked files need at least 997 levels in the folder, since the last
    // index taken is then 996.
    ASSERT_GE(files.size(), 250u);
    // One board takes all the picked levels in turn, so a cell left in the wrong state by the
    // level before would show in the next comparison.
    const auto board = Make<CSokobanBoard>("Board");
    ASSERT_TRUE(board);
    board->SetWidth(640.0f);
    board->SetHeight(480.0f);
    RunFrames(1);
    std::size_t checked = 0;
    for (const std::filesystem::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string text = ReadLevel(path);
        // The edit rebuilds the board, reusing the cells of the level before.
        board->FindProperty("Board Layout", "")->SetText(text);
        const SBoardText squares = ReadBoardText(text);
        // ASSERT leaves the whole test at the first mismatch, before cells are asked for by a size
        // the board does not have.
        ASSERT_EQ(board->GetRowCount(), squares.rows);
        ASSERT_EQ(board->GetColumnCount(), squares.columns);
        for (std::int32_t row = 0; row < squares.rows; ++row)
            for (std::int32_t column = 0; column < squares.columns; ++column) {
                const char square = squares.At(column, row);
                // Refused characters stay in the squares but get no cell, so there is nothing to
                // compare for them.
                if (!IsBoardSquareCharacter(square))
                    continue;
                const std::shared_ptr<CSokobanCell> cell = board->GetCellAt(column, row);
                ASSERT_TRUE(cell) << column << ", " << row;
                // Only '#' is a wall; goals must be as walkable as plain floor.
                ASSERT_EQ(cell->IsWalkable(), square != '#') << column << ", " << row << " '" << square << "'";
                ++checked;
            }
    }
    EXPECT_GT(checked, 35000u);
}

} // namespace
} // namespace Velto::Test
