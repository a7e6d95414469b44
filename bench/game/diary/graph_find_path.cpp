// The node graph's shortest path: a 40 x 40 lattice of nodes 50 units apart (moved a little
// at random), joined to their right and lower neighbours and, one in three, diagonally, both
// ways; 200 searches between random nodes. The reference, in the same run, is a Dijkstra
// search with std::priority_queue over flat adjacency arrays holding the same costs (read off
// the connections once), stopping at its target as the graph does. Every search's cost is
// checked against the reference's before timing. Prints the ratio and the allocations per
// search (the path's steps are the caller's list, filled by each search).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "game/diary/graph.h"
#include "reflection/rtti_cast.h"
#include "scene/base_scene_2d.h"

namespace Velto {
namespace {

// The lattice has 40 x 40 = 1,600 nodes, numbered row by row.
constexpr int kSide = 40;
constexpr int kSearches = 200;

// The same costs as flat arrays: edges of node i are first[i] .. first[i + 1].
struct SFlatGraph {
    // Holds one entry more than there are nodes, so the last node's edges have an end too. If node
    // 0 has edges to 1 and 40 only, first begins 0, 2 and its edges are entries 0 and 1 of to and
    // cost, which run in parallel.
    std::vector<std::int32_t> first;
    std::vector<std::int32_t> to;
    std::vector<std::int64_t> cost;
    // A member so that its memory is reused from one search to the next; Search resets its
    // contents.
    std::vector<std::int64_t> distance;

    // Returns the cheapest cost from one node to the other, or -1 if the target can't be reached.
    // Costs must not be negative, since a node's distance is taken as final when it first leaves
    // the queue.
    std::int64_t Search(std::int32_t from, std::int32_t target) {
        using SEntry = std::pair<std::int64_t, std::int32_t>;
        std::priority_queue<SEntry, std::vector<SEntry>, std::greater<>> open;
        distance.assign(first.size() - 1, std::numeric_limits<std::int64_t>::max());
        distance[static_cast<std::size_t>(from)] = 0;
        open.push({0, from});
        while (!open.empty()) {
            const auto [d, node] = open.top();
            open.pop();
            if (node == target)
                return d;
            // The queue can't lower an entry already in it, so a cheaper way to a node is pushed
            // as a second entry. A node queued at 90 and then at 70 is expanded at 70; when the 90
            // comes out it is above the stored distance and is dropped.
            if (d > distance[static_cast<std::size_t>(node)])
                continue;
            for (std::int32_t e = first[static_cast<std::size_t>(node)]; e < first[static_cast<std::size_t>(node) + 1]; ++e) {
                // Only nodes that were reached are queued, so d is a real sum and never the
                // maximum that marks an unreached node; adding to that could overflow.
                const std::int64_t g = d + cost[static_cast<std::size_t>(e)];
                std::int64_t& best = distance[static_cast<std::size_t>(to[static_cast<std::size_t>(e)])];
                if (g < best) {
                    best = g;
                    open.push({g, to[static_cast<std::size_t>(e)]});
                }
            }
        }
        return -1;
    }
};

void BM_GraphFindPath(benchmark::State& state) {
    SGameBenchWorld world;
    {
        const auto scene = DynamicCast<CBaseScene2D>(world.hierarchy->NewObject("Garden", "CBaseScene2D", world.hierarchy->GetRoot()));
        const auto graph = DynamicCast<CGraph>(world.hierarchy->NewObject("Graph", "CGraph", scene));
        // The fixed seed makes the lattice and the searches the same on every run with the same
        // standard library, so results can be compared. Adding or moving a draw changes everything
        // drawn after it.
        std::mt19937 random(20261230u);
        // Two neighbours can approach each other by at most 24 of their 50 units, so they stay
        // about 26 apart along their axis and no nodes coincide.
        std::uniform_real_distribution<float> jitter(-12.0f, 12.0f);
        std::vector<std::shared_ptr<CGraphNode>> nodes;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const auto node = DynamicCast<CGraphNode>(
                    world.hierarchy->NewObject("N" + std::to_string(x) + "_" + std::to_string(y), "CGraphNode", scene));
                node->SetPosition({50.0f * static_cast<float>(x) + jitter(random), 50.0f * static_cast<float>(y) + jitter(random)});
                nodes.push_back(node);
            }
        std::vector<std::pair<int, int>> joins;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Matches the order in which nodes was filled: x = 3, y = 2 is node 83.
                const int at = x + y * kSide;
                if (x + 1 < kSide)
                    joins.emplace_back(at, at + 1);
                if (y + 1 < kSide)
                    joins.emplace_back(at, at + kSide);
                // The random number is drawn last, and only where a diagonal neighbour exists.
                // Right and lower joins come to 3,120; about a third of the 1,521 possible
                // diagonals are added.
                if (x + 1 < kSide && y + 1 < kSide && random() % 3 == 0)
                    joins.emplace_back(at, at + kSide + 1);
            }
        std::vector<std::vector<std::pair<std::int32_t, std::int64_t>>> adjacency(nodes.size());
        for (std::size_t k = 0; k < joins.size(); ++k) {
            const auto connection =
                DynamicCast<CGraphConnection>(world.hierarchy->NewObject("C" + std::to_string(k), "CGraphConnection", graph));
            connection->startNode = nodes[static_cast<std::size_t>(joins[k].first)];
            connection->endNode = nodes[static_cast<std::size_t>(joins[k].second)];
            // Read after both ends are set, and from the connection itself, so the reference works
            // with the graph's own costs and not with distances computed here.
            const std::int64_t cost = connection->GetCost();
            // Entered under both ends, because a connection can be walked either way.
            adjacency[static_cast<std::size_t>(joins[k].first)].emplace_back(joins[k].second, cost);
            adjacency[static_cast<std::size_t>(joins[k].second)].emplace_back(joins[k].first, cost);
        }
        // Runs once every connection has its ends, and before the first FindPath.
        graph->RebuildGraph();
        SFlatGraph flat;
        // The leading 0 is where node 0 starts; each pass then appends the running edge count,
        // giving 1,601 entries.
        flat.first.push_back(0);
        for (const auto& edges : adjacency) {
            for (const auto& [to, cost] : edges) {
                flat.to.push_back(to);
                flat.cost.push_back(cost);
            }
            flat.first.push_back(static_cast<std::int32_t>(flat.to.size()));
        }
        std::vector<std::pair<int, int>> searches;
        // Both bounds are included, hence the minus one: 0 to 1,599.
        std::uniform_int_distribution<int> pick(0, kSide * kSide - 1);
        while (searches.size() < kSearches) {
            const int from = pick(random), to = pick(random);
            if (from != to)
                searches.emplace_back(from, to);
        }
        std::vector<SGraphPathStep> path;
        for (const auto& [from, to] : searches) {
            path.clear();
            // Stays -1 when FindPath finds nothing, which is also what Search returns then, so
            // agreeing that there is no path counts as a match.
            std::int64_t sum = -1;
            if (graph->FindPath(nodes[static_cast<std::size_t>(from)], nodes[static_cast<std::size_t>(to)], path)) {
                sum = 0;
                for (const SGraphPathStep& step : path)
                    sum += step.cost;
            }
            // Only the costs are compared: two different paths may be equally cheap, and either is
            // right.
            if (sum != flat.Search(from, to)) {
                state.SkipWithError("the graph's path costs other than the reference's");
                return;
            }
        }
        double oursSeconds = 0.0, theirsSeconds = 0.0;
        long long runs = 0, allocations = 0;
        std::int64_t checksum = 0;
        std::size_t next = 0;
        for (auto _ : state) {
            const auto [from, to] = searches[next];
            // Goes round the 200 pairs, so the 201st iteration repeats the first. Both sides
            // search the same pair in each iteration.
            next = (next + 1) % searches.size();
            path.clear();
            // The list is cleared before this count is taken, and clear() keeps its capacity, so
            // room grown by earlier searches is not counted again.
            const long long before = AllocationCount();
            auto at = std::chrono::steady_clock::now();
            const bool found = graph->FindPath(nodes[static_cast<std::size_t>(from)], nodes[static_cast<std::size_t>(to)], path);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - at).count();
            allocations += AllocationCount() - before;
            at = std::chrono::steady_clock::now();
            // Summing the results and handing the sum to DoNotOptimize after the loop keeps the
            // compiler from dropping the reference search.
            checksum += flat.Search(from, to);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - at).count();
            benchmark::DoNotOptimize(found);
            ++runs;
        }
        benchmark::DoNotOptimize(checksum);
        state.counters["us_per_search"] = oursSeconds / static_cast<double>(runs) * 1e6;
        state.counters["reference_us_per_search"] = theirsSeconds / static_cast<double>(runs) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_search"] = static_cast<double>(allocations) / static_cast<double>(runs);
        state.counters["connections"] = static_cast<double>(graph->GetConnectionCount());
    }
}

BENCHMARK(BM_GraphFindPath)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
