// The match-many board's worst turn: a click on a 30 x 15 board of one kind takes all 450 gems,
// which fly off while the board refills every column from above, frame by frame until it is
// still. The reference, in the same run, is a plain flood fill from the clicked cell and a
// compaction of every column over a flat array, whose removed count is checked against the
// board's. Prints the ratio of the whole turn (the click and its frames, without the benchmark's
// own still checks between them) to the reference, the mean and worst milliseconds per frame,
// and the allocations of a frame once the board is still.
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/matchmany_classes.h"
#include "minigames/matchmany/mm_gem.h"
#include "minigames/matchmany/mm_tile.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/group.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/match_many_board.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

constexpr int kColumns = 30, kRows = 15;
constexpr float kTile = 25.0f;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kFrameLimit = 2000;

// The flood fill of the clicked cell's kind and the columns closed up, on a flat array; the
// number of cells removed.
int FloodAndCompact(std::vector<int>& cells, int column, int row) {
    const int kind = cells[static_cast<std::size_t>(row * kColumns + column)];
    std::vector<int> stack{row * kColumns + column};
    std::vector<char> seen(cells.size(), 0);
    int removed = 0;
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        if (seen[static_cast<std::size_t>(at)] || cells[static_cast<std::size_t>(at)] != kind)
            continue;
        seen[static_cast<std::size_t>(at)] = 1;
        cells[static_cast<std::size_t>(at)] = -1;
        ++removed;
        const int c = at % kColumns, r = at / kColumns;
        if (r > 0)
            stack.push_back(at - kColumns);
        if (c > 0)
            stack.push_back(at - 1);
        if (r < kRows - 1)
            stack.push_back(at + kColumns);
        if (c < kColumns - 1)
            stack.push_back(at + 1);
    }
    for (int c = 0; c < kColumns; ++c) {
        int write = kRows - 1;
        for (int r = kRows - 1; r >= 0; --r)
            if (const int value = cells[static_cast<std::size_t>(r * kColumns + c)]; value >= 0)
                cells[static_cast<std::size_t>(write-- * kColumns + c)] = value;
        for (; write >= 0; --write)
            cells[static_cast<std::size_t>(write * kColumns + c)] = kind;
    }
    return removed;
}

struct Board {
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CMatchManyMinigame> game;

    Board() {
        hierarchy = CreateHierarchy(false, false);
        game = BuildMatchManyBenchBoard(*hierarchy, kColumns, kRows, kTile, {{"CMMGem", "Red"}}, true,
                                        [](std::size_t) { return std::size_t{0}; });
        hierarchy->Update(kStep);
    }
    ~Board() { hierarchy->Clear(); }
    bool IsStill() const {
        for (std::int32_t row = 0; row < kRows; ++row)
            for (std::int32_t column = 0; column < kColumns; ++column) {
                const auto tile = game->TileAt(column, row);
                const auto held = tile ? tile->GetCurrentGem() : nullptr;
                if (!held || held->GetState() != CMMObject::kResting)
                    return false;
            }
        // The idle ghosts wait there; a board without ghost targets sends none off.
        return game->GetGarbage()->GetChildCount() == game->GetGhostPoolSize();
    }
    int CountingDown() const {
        int count = 0;
        for (std::int32_t row = 0; row < kRows; ++row)
            for (std::int32_t column = 0; column < kColumns; ++column)
                if (const auto held = game->TileAt(column, row)->GetCurrentGem())
                    count += held->GetState() == CMMObject::kCountdown ? 1 : 0;
        return count;
    }
};

void BM_MatchManyWholeBoardTurn(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddMatchManyClassRows);
    double oursSeconds = 0.0, theirsSeconds = 0.0, worst = 0.0, frames = 0.0;
    long long stillAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<Board>();
        std::vector<int> flat(static_cast<std::size_t>(kColumns * kRows), 0);
        state.ResumeTiming();
        // The click and the frames only: the still check between frames is the benchmark's.
        const auto begin = std::chrono::steady_clock::now();
        board->game->RemoveGroupAt(board->game->TileAt(0, 0)->GetCurrentGem());
        double turnSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.PauseTiming();
        const int taken = board->CountingDown();
        state.ResumeTiming();
        int frame = 0;
        for (; frame < kFrameLimit; ++frame) {
            const auto frameBegin = std::chrono::steady_clock::now();
            board->hierarchy->Update(kStep);
            const double frameSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - frameBegin).count();
            turnSeconds += frameSeconds;
            worst = std::max(worst, frameSeconds);
            state.PauseTiming();
            const bool still = board->IsStill();
            state.ResumeTiming();
            if (still)
                break;
        }
        oursSeconds += turnSeconds;
        frames += frame + 1;
        const auto flatBegin = std::chrono::steady_clock::now();
        const int removed = FloodAndCompact(flat, 0, 0);
        benchmark::DoNotOptimize(flat.data());
        theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - flatBegin).count();
        state.PauseTiming();
        if (frame == kFrameLimit || removed != taken || taken != kColumns * kRows) {
            state.SkipWithError("the turn did not take the whole board and settle");
            break;
        }
        const long long before = AllocationCount();
        board->hierarchy->Update(kStep);
        stillAllocations += AllocationCount() - before;
        board.reset();
        state.ResumeTiming();
    }
    const double turns = static_cast<double>(state.iterations());
    state.counters["turn_over_reference"] = theirsSeconds > 0.0 ? oursSeconds / theirsSeconds : 0.0;
    state.counters["mean_ms_per_frame"] = frames > 0.0 ? oursSeconds / frames * 1e3 : 0.0;
    state.counters["worst_ms_per_frame"] = worst * 1e3;
    state.counters["frames_per_turn"] = turns > 0.0 ? frames / turns : 0.0;
    state.counters["allocations_per_still_frame"] = turns > 0.0 ? static_cast<double>(stillAllocations) / turns : 0.0;
    SetEngineCore(nullptr);
}

BENCHMARK(BM_MatchManyWholeBoardTurn)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace Velto
