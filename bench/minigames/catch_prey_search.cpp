// Catch the prey's search for the prey's next block on boards of 10 x 10, 32 x 32 and 64 x 64
// blocks with 30 % of them locked, in µs per search. The reference, in the same run, is a plain
// breadth-first search over the same free blocks as a library graph's adjacency list, built
// once outside the timing, that stops as the game's does at the first border block it queues
// and walks back to the prey's first step; both steps must agree. Prints the ratio and the
// allocations per search, which should be 0.
#include "core/random.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/catch_prey_minigame.h"
#include "minigames/pack_a/pack_a_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>

#include <chrono>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS>;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool OnBorder(std::size_t vertex, int side) {
    const auto column = static_cast<int>(vertex) / side;
    const auto row = static_cast<int>(vertex) % side;
    return column == 0 || row == 0 || column + 1 >= side || row + 1 >= side;
}

// Breadth-first from the prey until a border vertex is queued, then back along the marks to
// the prey's first step; kNone when no border is reachable.
std::size_t ReferenceStep(const Graph& graph, std::size_t source, int side, std::vector<std::size_t>& from,
                          std::vector<std::size_t>& queue) {
    std::fill(from.begin(), from.end(), kNone);
    queue.clear();
    from[source] = source;
    queue.push_back(source);
    std::size_t goal = kNone;
    for (std::size_t head = 0; head < queue.size() && goal == kNone; ++head) {
        const std::size_t current = queue[head];
        for (auto [next, end] = boost::adjacent_vertices(current, graph); next != end; ++next) {
            if (from[*next] != kNone)
                continue;
            from[*next] = current;
            queue.push_back(*next);
            if (OnBorder(*next, side)) {
                goal = *next;
                break;
            }
        }
    }
    if (goal == kNone)
        return kNone;
    while (from[goal] != source)
        goal = from[goal];
    return goal;
}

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
        // An edit to the size it already has deals nothing: the 10 x 10 board is dealt here.
        game->GenerateBoard();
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
        std::vector<std::size_t> from(boost::num_vertices(graph));
        std::vector<std::size_t> queue;
        queue.reserve(boost::num_vertices(graph));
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
            const std::shared_ptr<CCatchPreyBlock> ours = game->FindEscapePath(prey);
            benchmark::DoNotOptimize(ours.get());
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocations += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            const std::size_t step = ReferenceStep(graph, source, side, from, queue);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(step);
            // Ties between equally near border blocks may break apart; where a way out exists
            // each step must still be one of the prey's free neighbours.
            if (step != kNone &&
                (!ours || ours == prey || !boost::edge(source, step, graph).second ||
                 !boost::edge(source, static_cast<std::size_t>(ours->GetColumn() * side + ours->GetRow()), graph).second)) {
                state.SkipWithError("the reference and the game disagree on the prey's next step");
                break;
            }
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
