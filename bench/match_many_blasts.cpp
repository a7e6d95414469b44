// A 30 x 15 match-many board of explosives set off from one corner: each explosive's cross
// reaches the others, and the whole chain runs in the one call that starts the corner's
// destruction. The reference, in the same run, is a plain recursive blast over a flat array
// with the same shape, order and delays; its count of destroyed cells and its deepest chain
// are checked against the board's. Prints the ratio and the peak depth of open blasts.
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/matchmany_classes.h"
#include "minigames/matchmany/mm_explosive_item.h"
#include "minigames/matchmany/mm_tile.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/group.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/game_classes_setup.h"
#include "bench/match_many_board.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

constexpr int kColumns = 30, kRows = 15;
constexpr float kTile = 25.0f;

// The flat board: per cell whether its destruction started, its delay, and whether it blew.
struct FlatBoard {
    std::vector<char> started = std::vector<char>(kColumns * kRows, 0);
    std::vector<char> exploded = std::vector<char>(kColumns * kRows, 0);
    std::vector<float> delay = std::vector<float>(kColumns * kRows, 0.0f);
    std::size_t depth = 0;
    std::size_t peak = 0;

    void Start(int column, int row, float after) {
        const int at = row * kColumns + column;
        if (!started[static_cast<std::size_t>(at)]) {
            started[static_cast<std::size_t>(at)] = 1;
            delay[static_cast<std::size_t>(at)] = after;
        }
        if (exploded[static_cast<std::size_t>(at)])
            return;
        exploded[static_cast<std::size_t>(at)] = 1;
        Cross(column, row);
    }
    // The row but the centre, the column but the centre, then the centre, which is skipped.
    void Cross(int column, int row) {
        peak = std::max(peak, ++depth);
        const auto hit = [&](int c, int r) {
            const float dc = static_cast<float>(c - column) * kTile, dr = static_cast<float>(r - row) * kTile;
            Start(c, r, std::sqrt(dc * dc + dr * dr) * 0.001f);
        };
        for (int c = 0; c < kColumns; ++c)
            if (c != column)
                hit(c, row);
        for (int r = 0; r < kRows; ++r)
            if (r != row)
                hit(column, r);
        --depth;
    }
};

struct Board {
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CMatchManyMinigame> game;

    Board() {
        hierarchy = CreateHierarchy(false, false);
        game = BuildMatchManyBenchBoard(*hierarchy, kColumns, kRows, kTile, {{"CMMExplosiveItem", "Bomb"}}, true,
                                        [](std::size_t) { return std::size_t{0}; });
    }
    ~Board() { hierarchy->Clear(); }
    // Counting down, each with the flat board's delay.
    bool Matches(const FlatBoard& flat) const {
        for (std::int32_t row = 0; row < kRows; ++row)
            for (std::int32_t column = 0; column < kColumns; ++column) {
                const auto held = game->TileAt(column, row)->GetCurrentGem();
                const std::size_t at = static_cast<std::size_t>(row * kColumns + column);
                if (!held || held->GetState() != CMMObject::kCountdown || !flat.started[at] ||
                    std::fabs(held->GetTimer() - flat.delay[at]) > 1e-5f)
                    return false;
            }
        return true;
    }
};

void BM_MatchManyChainOfExplosives(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddMatchManyClassRows);
    double oursSeconds = 0.0, theirsSeconds = 0.0;
    std::size_t peak = 0, flatPeak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<Board>();
        const auto corner = board->game->TileAt(0, 0)->GetCurrentGem();
        FlatBoard flat;
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        corner->StartDestruction(0.0f);
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        const auto flatBegin = std::chrono::steady_clock::now();
        flat.Start(0, 0, 0.0f);
        benchmark::DoNotOptimize(flat.delay.data());
        theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - flatBegin).count();
        state.PauseTiming();
        peak = board->game->GetPeakBlastDepth();
        flatPeak = flat.peak;
        if (!board->Matches(flat) || peak != flatPeak) {
            state.SkipWithError("the chain did not take the board as the flat blast did");
            break;
        }
        board.reset();
        state.ResumeTiming();
    }
    state.counters["chain_over_reference"] = theirsSeconds > 0.0 ? oursSeconds / theirsSeconds : 0.0;
    state.counters["peak_blast_depth"] = static_cast<double>(peak);
    state.counters["reference_peak_depth"] = static_cast<double>(flatPeak);
    SetEngineCore(nullptr);
}

BENCHMARK(BM_MatchManyChainOfExplosives)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace Velto
