// The ball drop's falls: a 16-row board of 16 cells with 40 balls settled by DropBalls pass
// after pass, every flight completed at once, from the start positions each time. The
// reference, in the same run, is a plain column-by-column fall over a byte grid of the same
// board, then every ball's place written and the result checked (every ball in the bottom
// row). Prints the ratio and the allocations per pass.
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/ball_drop_minigame.h"
#include "minigames/pack_a/pack_a_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

constexpr int kRows = 16;
constexpr int kCells = 16;

// Balls over the top rows (40 of them), then rows with a wall every few cells, shifted row
// by row, so the balls fall some rows and stack.
std::string BoardText() {
    std::string text;
    int balls = 0;
    for (int r = 0; r < kRows; ++r) {
        if (r > 0)
            text += "\\n";
        for (int c = 0; c < kCells; ++c) {
            if (r < 3 && balls < 40) {
                text += '@';
                ++balls;
            } else if (r >= 3 && (c + r) % 5 == 0) {
                text += '#';
            } else {
                text += '_';
            }
        }
    }
    return text;
}

using Grid = std::array<std::array<unsigned char, kCells>, kRows>;

// 0 empty, 1 wall, 2 ball: each column's balls fall to the lowest free cell, bottom up.
int FallGrid(Grid& grid) {
    int passes = 0;
    bool moved = true;
    while (moved) {
        moved = false;
        ++passes;
        for (int c = 0; c < kCells; ++c)
            for (int r = kRows - 2; r >= 0; --r) {
                if (grid[r][c] != 2)
                    continue;
                int to = r;
                while (to + 1 < kRows && grid[to + 1][c] == 0)
                    ++to;
                if (to != r) {
                    grid[to][c] = 2;
                    grid[r][c] = 0;
                    moved = true;
                }
            }
    }
    return passes;
}

struct SPlace {
    float x = 0.0f;
    float y = 0.0f;
};

// Each ball's place after the fall, in reading order, and whether every one is down.
bool PlaceBalls(const Grid& grid, std::array<SPlace, kRows * kCells>& places) {
    std::size_t count = 0;
    bool allDown = true;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCells; ++c)
            if (grid[r][c] == 2) {
                places[count++] = {40.0f * static_cast<float>(c), 40.0f * static_cast<float>(r)};
                allDown = allDown && r == kRows - 1;
            }
    return allDown;
}

Grid GridOf(const std::string& escaped) {
    Grid grid{};
    int r = 0;
    int c = 0;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\\') {
            ++i;
            ++r;
            c = 0;
            continue;
        }
        grid[r][c++] = escaped[i] == '#' ? 1 : escaped[i] == '@' ? 2 : 0;
    }
    return grid;
}

// On a cache line of its own: the reference's loops are inlined here, and their alignment
// followed the link, moving the reference's time by a quarter from build to build.
[[gnu::aligned(64)]] void BM_BallDropFall(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddPackAClassRows);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const auto game = DynamicCast<CBallDropMinigame>(
            hierarchy->NewObject("Drop", "CBallDropMinigame", hierarchy->GetRoot()));
        const std::string text = BoardText();
        game->FindProperty("Board description", "")->SetText(text);
        const Grid start = GridOf(text);
        // The passes of one settle, counted once outside the timing: a pass ends with its last
        // flight, whose end starts the next pass's falls.
        const auto flying = [&] {
            int count = 0;
            for (const auto& ball : game->GetBalls())
                count += ball->IsFlightActive() ? 1 : 0;
            return count;
        };
        long long passesPerSettle = 0;
        game->DropBalls();
        if (game->IsBusy())
            passesPerSettle = 1;
        while (game->IsBusy())
            for (const auto& ball : game->GetBalls()) {
                if (!ball->IsFlightActive())
                    continue;
                const bool last = flying() == 1;
                ball->StopAnimations();
                if (last && flying() > 0)
                    ++passesPerSettle;
            }
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long allocations = 0;
        long long referencePasses = 0;
        long long referenceDown = 0;
        std::array<SPlace, kRows * kCells> places{};
        // Listed once: a frame's flights advance in the hierarchy's update, which lists nothing.
        const auto balls = game->GetBalls();
        for (auto _ : state) {
            game->ResetBoard();
            const long long allocationsBefore = AllocationCount();
            auto begin = std::chrono::steady_clock::now();
            game->DropBalls();
            // Completing the last flight of a pass starts the next one.
            while (game->IsBusy())
                for (const auto& ball : balls)
                    ball->StopAnimations();
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            allocations += AllocationCount() - allocationsBefore;
            begin = std::chrono::steady_clock::now();
            Grid grid = start;
            referencePasses += FallGrid(grid);
            referenceDown += PlaceBalls(grid, places) ? 1 : 0;
            benchmark::DoNotOptimize(places);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        const double settles = static_cast<double>(state.iterations());
        state.counters["us_per_settle"] = oursSeconds / settles * 1e6;
        state.counters["reference_us_per_settle"] = theirsSeconds / settles * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["passes_per_settle"] = static_cast<double>(passesPerSettle);
        state.counters["reference_passes_per_settle"] = static_cast<double>(referencePasses) / settles;
        benchmark::DoNotOptimize(referenceDown);
        state.counters["allocations_per_pass"] =
            passesPerSettle > 0 ? static_cast<double>(allocations) / settles / static_cast<double>(passesPerSettle) : 0.0;
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_BallDropFall)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
