// The sokoban board's build from its layout text: the first parse (every cell made through the
// hierarchy) and a re-parse (every cell found again by its square) of 30 x 30 and 100 x 100
// boards, each against a plain reader that turns the same text into a character grid by the
// same rule. The board's walls and floor are checked against the plain grid first; the ratios
// show what the cells and their look-up cost over reading the characters. The first parse is
// also timed against making the same cells by hand through the hierarchy, and per cell, which
// stays the same at both sizes while the naming is linear.
#include "minigames/sokoban/sokoban_board.h"
#include "minigames/sokoban/sokoban_cell.h"
#include "minigames/sokoban/sokoban_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/group.h"
#include "support/null_engine_core.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// A walled board of size x size squares with some inner walls and goals, lines joined by
// backslash-n as a property holds them.
std::string MakeBoardText(int size) {
    std::mt19937 random(static_cast<unsigned>(size));
    const std::string squares = "      #.@";
    std::string text = "; a generated board\\n" + std::string(static_cast<std::size_t>(size) + 2, '#');
    for (int row = 0; row < size; ++row) {
        text += "\\n#";
        for (int column = 0; column < size; ++column)
            text += squares[random() % squares.size()];
        text += "#";
    }
    return text + "\\n" + std::string(static_cast<std::size_t>(size) + 2, '#') + "\\n";
}

struct SPlainGrid {
    int rows = 0;
    int columns = 0;
    std::vector<char> squares;
};

// The rule on its own: lines at backslash-n or a line feed, blank and ';' lines dropped, the
// border read but not kept, short lines padded with floor.
SPlainGrid ReadPlainGrid(const std::string& text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            if (text[i + 1] == 'n')
                lines.emplace_back();
            else
                lines.back() += '\\';
            ++i;
        } else if (text[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    std::vector<const std::string*> kept;
    for (const std::string& line : lines)
        if (!(line.empty() || line[0] == ';' || line.find_first_not_of(" \t\r\n") == std::string::npos))
            kept.push_back(&line);
    SPlainGrid grid;
    if (kept.empty())
        return grid;
    std::size_t indentation = std::string::npos, width = 0;
    for (const std::string* line : kept) {
        const std::size_t leading = std::min(line->find_first_not_of(' '), line->size());
        indentation = std::min(indentation, leading);
        width = std::max(width, line->size() - leading);
    }
    grid.rows = kept.size() > 2 ? static_cast<int>(kept.size()) - 2 : 0;
    grid.columns = width > 2 ? static_cast<int>(width) - 2 : 0;
    grid.squares.assign(static_cast<std::size_t>(grid.rows) * static_cast<std::size_t>(grid.columns), ' ');
    for (int row = 0; row < grid.rows; ++row) {
        const std::string& line = *kept[static_cast<std::size_t>(row) + 1];
        for (int column = 0; column < grid.columns; ++column) {
            const std::size_t at = indentation + 1 + static_cast<std::size_t>(column);
            grid.squares[static_cast<std::size_t>(row * grid.columns + column)] = at < line.size() ? line[at] : ' ';
        }
    }
    return grid;
}

struct SBenchBoard {
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CSokobanBoard> board;
};

SBenchBoard MakeBoard(const std::string& text) {
    SBenchBoard made;
    made.hierarchy = CreateHierarchy(false, false);
    made.board = DynamicCast<CSokobanBoard>(made.hierarchy->NewObject("Board", "CSokobanBoard", nullptr));
    made.board->SetWidth(1000.0f);
    made.board->SetHeight(1000.0f);
    made.board->FindProperty("Board Layout", "")->SetText(text);
    return made;
}

bool Agrees(const CSokobanBoard& board, const SPlainGrid& grid) {
    if (board.GetRowCount() != grid.rows || board.GetColumnCount() != grid.columns)
        return false;
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column) {
            const auto cell = board.GetCellAt(column, row);
            if (!cell || cell->IsWalkable() != (grid.squares[static_cast<std::size_t>(row * grid.columns + column)] != '#'))
                return false;
        }
    return true;
}

void Report(benchmark::State& state, double ours, double reference, int size) {
    const double runs = static_cast<double>(state.iterations());
    state.counters["us_per_parse"] = ours / runs * 1e6;
    state.counters["reference_us_per_parse"] = reference / runs * 1e6;
    state.counters["ours_over_reference"] = ours / reference;
    state.counters["cells"] = static_cast<double>(size) * size;
}

// The plain loop of the first parse: the same cells made under a "Cells" group in the same
// order, each named "Cell" and given its square, its flags and its place, read from the plain
// grid. What the board adds over it is its own bookkeeping of the cells.
void MakeCellsByHand(CHierarchy& hierarchy, const SPlainGrid& grid) {
    const std::shared_ptr<CHierarchyObject> board = hierarchy.NewObject("Hand", "CGroup", nullptr);
    const std::shared_ptr<CHierarchyObject> group = hierarchy.NewObjectOfClass("Cells", CGroup::StaticClassInfo(), board);
    const float side = 1000.0f / static_cast<float>(std::max(grid.rows, grid.columns));
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column) {
            const auto cell =
                DynamicCast<CSokobanCell>(hierarchy.NewObjectOfClass("Cell", CSokobanCell::StaticClassInfo(), group));
            cell->SetNoInput(true);
            cell->SetInitialCoordinates(column, row);
            cell->SetCoordinates(column, row);
            cell->SetPosition({(static_cast<float>(column) + 0.5f) * side, (static_cast<float>(row) + 0.5f) * side});
            const char square = grid.squares[static_cast<std::size_t>(row * grid.columns + column)];
            cell->SetWalkable(square != '#');
            cell->SetBlockTarget(square == '.');
            cell->SetPlayerTarget(square == '@');
        }
}

void BM_SokobanFirstParse(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddSokobanClassRows);
    {
        const std::string text = MakeBoardText(size);
        {
            SBenchBoard check = MakeBoard(text);
            check.board->Update(0.0f);
            if (!Agrees(*check.board, ReadPlainGrid(text)))
                state.SkipWithError("the board and the plain reader disagree");
            check.hierarchy->Clear();
        }
        double ours = 0.0, reference = 0.0, byHand = 0.0;
        for (auto _ : state) {
            state.PauseTiming();
            SBenchBoard made = MakeBoard(text);
            state.ResumeTiming();
            auto begin = std::chrono::steady_clock::now();
            made.board->Update(0.0f);
            ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            begin = std::chrono::steady_clock::now();
            SPlainGrid grid = ReadPlainGrid(text);
            benchmark::DoNotOptimize(grid.squares.data());
            reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            state.PauseTiming();
            made.hierarchy->Clear();
            const std::shared_ptr<CHierarchy> hand = CreateHierarchy(false, false);
            state.ResumeTiming();
            begin = std::chrono::steady_clock::now();
            MakeCellsByHand(*hand, grid);
            byHand += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            state.PauseTiming();
            hand->Clear();
            state.ResumeTiming();
        }
        Report(state, ours, reference, size);
        const double runs = static_cast<double>(state.iterations());
        state.counters["by_hand_us_per_parse"] = byHand / runs * 1e6;
        state.counters["ours_over_cells_by_hand"] = ours / byHand;
        state.counters["per_cell_us"] = ours / runs * 1e6 / (static_cast<double>(size) * size);
    }
    SetEngineCore(nullptr);
}

void BM_SokobanReparse(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddSokobanClassRows);
    {
        const std::string text = MakeBoardText(size);
        SBenchBoard made = MakeBoard(text);
        made.board->Update(0.0f);
        const std::size_t cells = made.board->GetCells().size();
        made.board->RebuildBoard();
        if (!Agrees(*made.board, ReadPlainGrid(text)) || made.board->GetCells().size() != cells)
            state.SkipWithError("a re-parse changed the board");
        double ours = 0.0, reference = 0.0;
        for (auto _ : state) {
            auto begin = std::chrono::steady_clock::now();
            made.board->RebuildBoard();
            ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            begin = std::chrono::steady_clock::now();
            SPlainGrid grid = ReadPlainGrid(text);
            benchmark::DoNotOptimize(grid.squares.data());
            reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        Report(state, ours, reference, size);
        made.hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_SokobanFirstParse)->Arg(30)->Arg(100)->ArgName("size")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SokobanReparse)->Arg(30)->Arg(100)->ArgName("size")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
