// Catch the prey's search for the prey's next block on boards of 10 x 10, 32 x 32 and 64 x 64
// blocks with 30 % of them locked, in µs per search. The reference, in the same run, is a
// breadth-first search of the library graph over the same free blocks as an adjacency list,
// built once outside the timing. The reference walks the whole reachable board, the game's
// search stops at the first border block it queues. Prints the ratio and the allocations
// per search, which should be 0.
#include "core/random.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/catch_prey_minigame.h"
#include "minigames/pack_a/pack_a_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/breadth_first_search.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS>;

void BM_CatchPreySearch(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddPackAClassRows);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const auto game =
            DynamicCast<CCatchPreyMinigame>(hierarchy->NewObject("Catch", "CCatchPreyMinigame", hierarchy->GetRoot()));
        game->FindProperty("Blocks Locked At Start", "")->SetText("0");
        game->FindProperty("Board Height", "")->SetText(std::to_string(side));
        game->FindProperty("Board Width", "")->SetText(std::to_string(side));
        const std::shared_ptr<CCatchPreyBlock> prey = game->GetPrey();
        // 30 % locked, the prey's own block and a way around it kept free by the draw alone.
        EngineSeedRand(30);
        for (int c = 0; c < side; ++c)
            for (int r = 0; r < side; ++r) {
                const auto block = game->GetBlock(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r));
                if (block != prey && EngineRand() % 100 < 30)
                    block->SetBlockType(CCatchPreyBlock::kLocked);
            }
        // The same free blocks as a graph, vertex c * side + r.
        Graph graph(static_cast<std::size_t>(side * side));
        for (int c = 0; c < side; ++c)
            for (int r = 0; r < side; ++r) {
                const auto block = game->GetBlock(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r));
                if (block->GetBlockType() == CCatchPreyBlock::kLocked)
                    continue;
                for (int d = 0; d < 3; ++d)
                    if (const auto next = game->GetNeighbour(block, d);
                        next && next->GetBlockType() != CCatchPreyBlock::kLocked)
                        boost::add_edge(static_cast<std::size_t>(c * side + r),
                                        static_cast<std::size_t>(next->GetColumn() * side + next->GetRow()), graph);
            }
        std::vector<boost::default_color_type> colours(boost::num_vertices(graph));
        const std::size_t source = static_cast<std::size_t>(prey->GetColumn() * side + prey->GetRow());
        // The first search makes the queue later ones reuse.
        benchmark::DoNotOptimize(game->FindEscapePath(prey));
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long searches = 0;
        long long allocations = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(game->FindEscapePath(prey));
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocations += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            boost::queue<std::size_t> queue;
            boost::breadth_first_search(graph, source, queue, boost::default_bfs_visitor(), colours.data());
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(colours.data());
            ++searches;
        }
        state.counters["us_per_search"] = oursSeconds / static_cast<double>(searches) * 1e6;
        state.counters["reference_us_per_search"] = theirsSeconds / static_cast<double>(searches) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_search"] = static_cast<double>(allocations) / static_cast<double>(searches);
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_CatchPreySearch)->Arg(10)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
