// The maze board: a 100 x 100 board (98 text rows of 100 cells, the border rows added) read
// and its 2,500 wall images built by a graphics renderer without a device, against a plain
// reading of the same text into a character grid with the same wall-pattern indices; and a GO
// walk along a corridor of 1,000 cells, arrows on the way, at a move time of 0 (a step an
// update), there and back, against an index walk moving a widget of its own. Prints the
// ratios and the allocations per walking step, 0 expected.
#include "core/value_text.h"
#include "minigames/maze/maze_classes.h"
#include "minigames/maze/maze_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "widgets/widget.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

constexpr int kSide = 100;
constexpr int kCorridor = 1000;
constexpr float kFrame = 1.0f / 60.0f;
// The walk's row (the text's second, below a border row) at cells of 10: its anchor's height.
constexpr float kRowCenter = 27.5f;

// Walls on a fixed scatter, so every wall pattern occurs.
std::string BoardText() {
    std::string text;
    for (int r = 0; r < kSide - 2; ++r) {
        if (r > 0)
            text += "\\n";
        for (int c = 0; c < kSide; ++c)
            text += ((r * 7 + c * 13) % 5 < 2) ? 'x' : '.';
    }
    return text;
}

// The plain reading: rows split at backslash-n, one character a cell, padded with border rows
// and empty cells; the pattern of every 2 x 2 group, row pairs from the top and right to left.
void ReferenceIndices(const std::string& text, std::vector<std::string>& grid, std::vector<int>& out) {
    grid.assign(1, std::string());
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            grid.emplace_back();
            ++i;
        } else {
            grid.back() += text[i];
        }
    }
    for (const std::string& row : grid)
        width = std::max(width, row.size());
    width += width % 2;
    grid.insert(grid.begin(), std::string());
    grid.emplace_back();
    if (grid.size() % 2 != 0)
        grid.emplace_back();
    for (std::string& row : grid)
        row.resize(width, '.');
    out.clear();
    const auto wall = [&](std::size_t c, std::size_t r) { return grid[r][c] == 'x' ? 1 : 0; };
    for (std::size_t r = 0; r < grid.size(); r += 2)
        for (std::size_t c = width; c >= 2; c -= 2)
            out.push_back(8 * wall(c - 2, r) + 4 * wall(c - 1, r) + 2 * wall(c - 2, r + 1) + wall(c - 1, r + 1));
}

std::shared_ptr<CMazeMinigame> MakeMaze(SGameBenchWorld& world, const std::string& board, float width, float height) {
    RegisterMinigameFamily(&AddMazeClassRows);
    const auto maze =
        DynamicCast<CMazeMinigame>(world.hierarchy->NewObject("Maze", "CMazeMinigame", world.hierarchy->GetRoot()));
    if (!maze)
        std::abort();
    std::string textures;
    for (int i = 0; i < 16; ++i)
        textures += (i ? "|t" : "t") + std::to_string(i);
    maze->FindProperty("Width", "")->SetText(std::to_string(width));
    maze->FindProperty("Height", "")->SetText(std::to_string(height));
    maze->FindProperty("Texture files", "")->SetText(textures);
    maze->FindProperty("Board", "")->SetText(board);
    return maze;
}

void BM_MazeBoardBuild(benchmark::State& state) {
    SGameBenchWorld world;
    const std::string text = BoardText();
    const auto maze = MakeMaze(world, text, 1000.0f, 1000.0f);
    std::vector<std::string> grid;
    std::vector<int> reference;
    double oursSeconds = 0.0;
    double theirsSeconds = 0.0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        maze->ParseBoard();
        maze->BuildPieces();
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        begin = std::chrono::steady_clock::now();
        ReferenceIndices(text, grid, reference);
        benchmark::DoNotOptimize(reference.data());
        theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    const auto pieces = maze->GetPieces();
    if (pieces.size() != reference.size() || pieces.size() != 2500u)
        state.SkipWithError("the piece count differs from the reference");
    for (std::size_t i = 0; i < pieces.size() && i < reference.size(); ++i)
        if (pieces[i]->GetImageName() != "t" + std::to_string(reference[i])) {
            state.SkipWithError("a piece's texture differs from the reference");
            break;
        }
    const double builds = static_cast<double>(state.iterations());
    state.counters["pieces"] = static_cast<double>(pieces.size());
    state.counters["us_per_build"] = oursSeconds / builds * 1e6;
    state.counters["reference_us_per_build"] = theirsSeconds / builds * 1e6;
    state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
}

BENCHMARK(BM_MazeBoardBuild)->Unit(benchmark::kMillisecond);

// An arrow every hundred cells, each turned right (down is a wall, left the first open way).
void PlaceArrows(CMazeMinigame& maze) {
    for (int c = 100; c < kCorridor; c += 100) {
        const vec2 at = maze.GetCellPosition(c, 2);
        for (int click = 0; click < 2; ++click)
            maze.BoardPressed({at.x + 1.0f, at.y + 1.0f});
    }
}

void BM_MazeWalk(benchmark::State& state) {
    SGameBenchWorld world;
    // The start at the corridor's left end, a wall past its right end: the walk goes there and
    // back.
    std::string row = "x";
    row += 'c';
    row.append(kCorridor, '.');
    row += 'x';
    const std::string walls(row.size(), 'x');
    // Cells of 10: the board's width rounded up to even, three text rows and three border rows.
    const std::size_t columns = row.size() + row.size() % 2;
    const auto maze =
        MakeMaze(world, walls + "\\n" + row + "\\n" + walls, 10.0f * static_cast<float>(columns), 60.0f);
    const auto arrow = DynamicCast<CWidget>(world.hierarchy->NewObject("Arrow", "CWidget", world.hierarchy->GetRoot()));
    const auto hero = DynamicCast<CWidget>(world.hierarchy->NewObject("Hero", "CWidget", maze));
    // The plain walk's own walker: what the player sees of a step is the walker moved.
    const auto walker = DynamicCast<CWidget>(world.hierarchy->NewObject("Walker", "CWidget", world.hierarchy->GetRoot()));
    maze->FindProperty("Arrow Pattern Object", "")->SetText(FormatGuid(arrow->GetGuid()));
    maze->FindProperty("Character", "")->SetText(FormatGuid(hero->GetGuid()));
    maze->FindProperty("Character move time", "")->SetText("0");
    maze->StartBoard();
    maze->Activate();
    // One walk first: the step history takes its room once.
    PlaceArrows(*maze);
    maze->GoButtonPressed();
    while (maze->GetState() != CMazeMinigame::MazeState::Idle)
        maze->Update(kFrame);
    double oursSeconds = 0.0;
    double theirsSeconds = 0.0;
    long long allocations = 0;
    long long steps = 0;
    long long referenceSteps = 0;
    float referenceX = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        PlaceArrows(*maze);
        state.ResumeTiming();
        const long long allocationsBefore = AllocationCount();
        auto begin = std::chrono::steady_clock::now();
        maze->GoButtonPressed();
        long long updates = 0;
        while (maze->GetState() != CMazeMinigame::MazeState::Idle) {
            maze->Update(kFrame);
            ++updates;
        }
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        allocations += AllocationCount() - allocationsBefore;
        steps += updates;
        // The plain walk: a cell index along the row, out to the wall and back, moving its
        // walker to every step's anchor.
        begin = std::chrono::steady_clock::now();
        int cell = 1;
        int direction = 1;
        long long walked = 0;
        for (;;) {
            if (row[static_cast<std::size_t>(cell + direction)] == 'x') {
                if (direction < 0)
                    break;
                direction = -1;
            }
            cell += direction;
            referenceX = 10.0f * static_cast<float>(cell) + 7.5f;
            walker->SetPosition({referenceX, kRowCenter});
            ++walked;
            if (direction < 0 && cell == 1)
                break;
        }
        benchmark::DoNotOptimize(referenceX);
        referenceSteps += walked;
        theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    if (hero->GetPosition().x != referenceX || hero->GetPosition().y != kRowCenter ||
        walker->GetPosition().x != referenceX || maze->GetCurrentBlock() != maze->GetBlock(1, 2))
        state.SkipWithError("the hero did not end where the reference walk did");
    const double walkedSteps = static_cast<double>(steps);
    state.counters["steps_per_walk"] = walkedSteps / static_cast<double>(state.iterations());
    state.counters["us_per_step"] = oursSeconds / walkedSteps * 1e6;
    state.counters["reference_us_per_step"] = theirsSeconds / static_cast<double>(referenceSteps) * 1e6;
    state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
    state.counters["allocations_per_step"] = static_cast<double>(allocations) / walkedSteps;
}

BENCHMARK(BM_MazeWalk)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
