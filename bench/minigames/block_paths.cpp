// The block-rotation board's way search: a lattice of 500 path points (25 x 20, 40 apart,
// jittered, linked both ways to their right and lower neighbours) with 30 blocks on it. One
// case times a cache miss of UpdatePath (a block asked for a far point, then for another)
// against a plain Dijkstra over flat adjacency arrays with a std::priority_queue, the same
// weights and the same points left out, whose lengths are checked against the board's ways; a
// second times a cache hit. A third drags a block across the board frame by frame through
// its own update and counts the searches and the allocations per dragged frame;
// VELTO_ALLOCATION_SITES=1 names the call stacks of those allocations.
#include "minigames/block_rotation/block2.h"
#include "minigames/block_rotation/block_paths.h"
#include "minigames/block_rotation/block_rotation_classes.h"
#include "minigames/block_rotation/blocks2_minigame.h"
#include "minigames/path_points/path_points_classes.h"
#include "minigames/path_points/pathpoint.h"
#include "input/gesture_event_info.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/base_scene_2d.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <queue>
#include <random>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// Three benchmarks run on boards from BuildBoard, which uses a fixed seed and so gives the same
// lattice each time. For the miss case Flatten copies the points, links and blocked places into
// arrays, ReferenceSearch finds the shortest length there, and PathLength measures the board's own
// way for comparison. The hit and drag cases use the board's search counter instead: the first to
// prove that nothing was searched, the second to report how often it was. In each benchmark an
// SBenchScope comes first, because building a board needs the engine core and the registered
// classes.
constexpr int kColumns = 25;
constexpr int kRows = 20;
constexpr int kBlocks = 30;
constexpr float kSpacing = 40.0f;

void AddBlockPathClasses() {
    AddPathPointClassRows();
    AddBlockRotationClassRows();
}

// Points are stored row by row, so the one at row r and column c has index r * kColumns + c. The
// benchmarks, Flatten and the search targets all rely on this order.
struct SBlockBoard {
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CBlocks2Minigame> board;
    std::vector<std::shared_ptr<CPathpoint>> points;
    std::vector<std::shared_ptr<CBlock2>> blocks;
};

// Adds one direction only; BuildBoard calls it twice per pair to link both ways.
void Link(const std::shared_ptr<CPathpoint>& from, const std::shared_ptr<CPathpoint>& to) {
    reference_ptr<CPathpoint> entry;
    entry = to;
    from->GetNextPathpoints().push_back(entry);
}

// Blocks 20 x 20 on every 16th point from the second row on, away from the two corners the
// searches run between.
SBlockBoard BuildBoard() {
    SBlockBoard made;
    made.hierarchy = CreateHierarchy(false, false);
    const auto scene =
        DynamicCast<CBaseScene2D>(made.hierarchy->NewObject("Scene", "CBaseScene2D", made.hierarchy->GetRoot()));
    made.board = DynamicCast<CBlocks2Minigame>(made.hierarchy->NewObject("Board", "CBlocks2Minigame", scene));
    std::mt19937 random(500);
    // A shift of up to 9 on a spacing of 40 leaves neighbours at least 22 apart along their row or
    // column, while giving the links differing lengths.
    std::uniform_real_distribution<float> shake(-9.0f, 9.0f);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const auto point = DynamicCast<CPathpoint>(
                made.hierarchy->NewObject("P" + std::to_string(r * kColumns + c), "CPathpoint", made.board));
            point->SetPosition({50.0f + kSpacing * static_cast<float>(c) + shake(random),
                                50.0f + kSpacing * static_cast<float>(r) + shake(random)});
            made.points.push_back(point);
        }
    // Links are made in a second pass, since a point's right and lower neighbours have to exist
    // first. The lattice gets 480 pairs across and 475 down, 1910 one-way links in total.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const auto& here = made.points[static_cast<std::size_t>(r * kColumns + c)];
            // Without this test the last point of a row would be linked to the first of the next,
            // such as P24 to P25.
            if (c + 1 < kColumns) {
                Link(here, made.points[static_cast<std::size_t>(r * kColumns + c + 1)]);
                Link(made.points[static_cast<std::size_t>(r * kColumns + c + 1)], here);
            }
            if (r + 1 < kRows) {
                Link(here, made.points[static_cast<std::size_t>((r + 1) * kColumns + c)]);
                Link(made.points[static_cast<std::size_t>((r + 1) * kColumns + c)], here);
            }
        }
    for (int b = 0; b < kBlocks; ++b) {
        // Starts at point 26, in the second row and second column, and ends at 26 + 16 * 29 = 490.
        // Points 498 and 499, the targets of the searches, stay free.
        const auto& on = made.points[static_cast<std::size_t>(kColumns + 1 + 16 * b)];
        const auto block =
            DynamicCast<CBlock2>(made.hierarchy->NewObject("B" + std::to_string(b), "CBlock2", made.board));
        block->SetWidth(20.0f);
        block->SetHeight(20.0f);
        block->SetPivotInCenter(true);
        block->SetPosition(on->GetPosition());
        // The start point is given by its GUID through the block's property, before InitMinigame
        // runs.
        block->FindProperty("Start pathpoint", "")->SetGuid(on->GetGuid());
        made.blocks.push_back(block);
    }
    // Comes last, when points, links and the blocks' start points are in place. Callers read the
    // blocks' GetPathpoint afterwards.
    made.board->InitMinigame();
    return made;
}

// The reference: the same network as flat arrays.
struct SFlatNetwork {
    std::vector<std::int32_t> first;
    std::vector<std::int32_t> to;
    std::vector<std::int32_t> weight;
    std::vector<char> closed;  // held by a block or taking no input
    std::vector<std::int64_t> dist;
    std::vector<std::int32_t> prev;
};

// Takes a snapshot: blocks that move afterwards are not seen, so a new one is needed once the
// board changes. The point of the searching block is not closed on its account, while those of the
// other blocks are.
SFlatNetwork Flatten(const SBlockBoard& made, const CBlock2& searching) {
    SFlatNetwork flat;
    std::unordered_map<const CPathpoint*, std::int32_t> index;
    for (std::size_t i = 0; i < made.points.size(); ++i)
        index[made.points[i].get()] = static_cast<std::int32_t>(i);
    // The leading zero gives first one entry more than there are points, so first[u + 1] is valid
    // for the last point too.
    flat.first.push_back(0);
    for (const auto& point : made.points) {
        for (std::int32_t i = 0; i < point->GetNextPathpointsCount(); ++i) {
            const auto next = point->GetNextPathpointsEntry(i);
            flat.to.push_back(index.at(next.get()));
            flat.weight.push_back(BlockLinkLength(*point, *next));
        }
        flat.first.push_back(static_cast<std::int32_t>(flat.to.size()));
        flat.closed.push_back(point->IsNoInput() ? 1 : 0);
    }
    for (const auto& block : made.blocks)
        if (block.get() != &searching)
            flat.closed[static_cast<std::size_t>(index.at(block->GetPathpoint().get()))] = 1;
    flat.dist.assign(made.points.size(), 0);
    flat.prev.assign(made.points.size(), -1);
    return flat;
}

// The length of the shortest way from start to target, -1 without one.
std::int64_t ReferenceSearch(SFlatNetwork& flat, std::int32_t start, std::int32_t target) {
    // Marks a point not reached yet. No weight is ever added to it, because only points with a
    // real length enter the queue, so the sum cannot overflow from it.
    constexpr std::int64_t kFar = INT64_MAX;
    std::fill(flat.dist.begin(), flat.dist.end(), kFar);
    using Entry = std::pair<std::int64_t, std::int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    flat.dist[static_cast<std::size_t>(start)] = 0;
    open.push({0, start});
    while (!open.empty()) {
        const auto [d, u] = open.top();
        open.pop();
        // The queue cannot lower an entry in place, so a shorter way pushes the point again. If a
        // point went in at 90 and later at 80, the entry of 80 is handled first and the one of 90
        // is dropped here.
        if (d != flat.dist[static_cast<std::size_t>(u)])
            continue;
        // The length is final when the target is taken out, not when it is first pushed: with no
        // negative weights, whatever is still queued is at least as long.
        if (u == target)
            return d;
        for (std::int32_t e = flat.first[static_cast<std::size_t>(u)]; e < flat.first[static_cast<std::size_t>(u) + 1]; ++e) {
            const std::int32_t v = flat.to[static_cast<std::size_t>(e)];
            // Tested on entering a point, so the start is never tested at its own departure, and a
            // closed target ends in -1.
            if (flat.closed[static_cast<std::size_t>(v)] != 0)
                continue;
            const std::int64_t n = d + flat.weight[static_cast<std::size_t>(e)];
            if (n < flat.dist[static_cast<std::size_t>(v)]) {
                flat.dist[static_cast<std::size_t>(v)] = n;
                flat.prev[static_cast<std::size_t>(v)] = u;
                open.push({n, v});
            }
        }
    }
    return -1;
}

// Adds the leg from start to the first step as well, so path is expected to list the points after
// the start. An empty path gives 0, which is why the caller tests for that separately.
std::int64_t PathLength(const std::shared_ptr<CPathpoint>& start, const std::vector<std::shared_ptr<CPathpoint>>& path) {
    std::int64_t length = 0;
    const CPathpoint* from = start.get();
    for (const auto& step : path) {
        length += BlockLinkLength(*from, *step);
        from = step.get();
    }
    return length;
}

// The core is set before the classes are registered. The destructor's body runs before the member
// core is destroyed, so the engine never keeps a pointer to a dead one. The benchmarks hold their
// boards in an inner block, which ends before this scope does.
struct SBenchScope {
    Test::NullEngineCore core;
    SBenchScope() {
        SetEngineCore(&core);
        RegisterClassesUpToGame();
        RegisterMinigameFamily(&AddBlockPathClasses);
    }
    ~SBenchScope() { SetEngineCore(nullptr); }
};

// The first block, on point 26, asked in turn for the far corner and the point left of it.
void BM_BlockPathMiss(benchmark::State& state) {
    SBenchScope scope;
    {
        SBlockBoard made = BuildBoard();
        const auto block = made.blocks.front();
        SFlatNetwork flat = Flatten(made, *block);
        // Has to match the point BuildBoard gives the first block, because the reference is told
        // its start by index.
        const std::int32_t start = kColumns + 1;
        const std::int32_t targets[2] = {kRows * kColumns - 1, kRows * kColumns - 2};
        // Checks both targets before timing. Lengths are compared rather than points, since two
        // different ways can be equally short. The last target asked here is 498 and the timed
        // loop begins with 499, so its first request is a miss too.
        for (const std::int32_t target : targets) {
            made.board->UpdatePath(made.points[static_cast<std::size_t>(target)]->GetPosition(), block);
            const std::int64_t ours = PathLength(block->GetPathpoint(), made.board->GetPath());
            if (made.board->GetPath().empty() || ours != ReferenceSearch(flat, start, target)) {
                state.SkipWithError("the board and the reference disagree");
                made.hierarchy->Clear();
                return;
            }
        }
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long allocations = 0;
        std::int64_t sink = 0;
        int turn = 0;
        for (auto _ : state) {
            const std::int32_t target = targets[turn++ % 2];
            // The difference is taken before the reference runs, so the memory its queue uses is
            // not counted.
            const long long before = AllocationCount();
            auto begin = std::chrono::steady_clock::now();
            made.board->UpdatePath(made.points[static_cast<std::size_t>(target)]->GetPosition(), block);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            allocations += AllocationCount() - before;
            begin = std::chrono::steady_clock::now();
            sink += ReferenceSearch(flat, start, target);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            // Keeps the compiler from dropping the reference search as unused work.
            benchmark::DoNotOptimize(sink);
        }
        const double runs = static_cast<double>(state.iterations());
        state.counters["us_per_miss"] = oursSeconds / runs * 1e6;
        state.counters["reference_us"] = theirsSeconds / runs * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_miss"] = static_cast<double>(allocations) / runs;
        // Describes the way found last: to point 499 after an odd number of iterations, to 498
        // after an even one.
        state.counters["steps"] = static_cast<double>(made.board->GetPath().size());
        made.hierarchy->Clear();
    }
}

void BM_BlockPathHit(benchmark::State& state) {
    SBenchScope scope;
    {
        SBlockBoard made = BuildBoard();
        const auto block = made.blocks.front();
        const vec2 target = made.points.back()->GetPosition();
        // Fills the cache with the target asked for in the loop. The search count is read after
        // this, so the search made here does not count against the hits.
        made.board->UpdatePath(target, block);
        const std::uint64_t searches = made.board->GetPathSearches();
        long long allocations = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            benchmark::DoNotOptimize(made.board->GetWaypoint(target, block));
            allocations += AllocationCount() - before;
        }
        // An unchanged counter proves that the loop measured hits alone.
        if (made.board->GetPathSearches() != searches)
            state.SkipWithError("a hit searched");
        state.counters["allocations_per_hit"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
        made.hierarchy->Clear();
    }
}

// The first block dragged from its point to the far corner, the pointer 4 units further each
// frame along the diagonal, then held there until the block has arrived; its frames through
// the board's update.
void BM_BlockDragAcross(benchmark::State& state) {
    SBenchScope scope;
    {
        long long allocations = 0;
        std::uint64_t searches = 0;
        long long frames = 0;
        bool arrived = true;
        const bool sites = std::getenv("VELTO_ALLOCATION_SITES") != nullptr;
        if (sites) {
            // Started and paused at once, so that recording covers just the stretches between
            // resume and pause inside the frame loop.
            StartAllocationSites();
            PauseAllocationSites();
        }
        for (auto _ : state) {
            state.PauseTiming();
            // Each iteration needs a new board, as the drag leaves the block in the far corner.
            // Building it is kept out of the timing.
            SBlockBoard made = BuildBoard();
            const auto block = made.blocks.front();
            const vec2 from = block->GetPosition();
            const vec2 to = made.points.back()->GetPosition();
            // The fresh hierarchy's first update sets up its pools: a board a player drags on
            // has been updated many frames before.
            made.hierarchy->Update(1.0f / 60.0f);
            SDragGestureEventInfo info;
            info.position = from;
            block->DragStart(info);
            // Read after DragStart, so searches made by picking the block up are left out; those
            // made by DragEnd are included.
            const std::uint64_t before = made.board->GetPathSearches();
            state.ResumeTiming();
            const int steps = 300;
            // The pointer moves for 300 frames and rests for 200. At frame 150 t is 0.5, and from
            // frame 300 on it stays at 1. The way is about 920 by 720 units, or 3.9 a frame.
            for (int frame = 0; frame < steps + 200; ++frame) {
                const float t = std::min(1.0f, static_cast<float>(frame) / static_cast<float>(steps));
                info.position = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
                const long long count = AllocationCount();
                if (sites)
                    ResumeAllocationSites();
                // The pointer's new place is handed over before the update, so the same frame can
                // act on it.
                block->DragUpdate(info);
                made.hierarchy->Update(1.0f / 60.0f);
                if (sites)
                    PauseAllocationSites();
                allocations += AllocationCount() - count;
                ++frames;
            }
            block->DragEnd(info);
            state.PauseTiming();
            searches += made.board->GetPathSearches() - before;
            // One iteration in which the block ends elsewhere is enough to fail the whole
            // benchmark.
            arrived = arrived && block->GetPathpoint() == made.points.back();
            made.hierarchy->Clear();
            state.ResumeTiming();
        }
        if (sites)
            PrintAllocationSites("the dragged frames");
        if (!arrived)
            state.SkipWithError("the block did not reach the corner");
        // Searches and frames are averaged over drags, allocations over the frames of all drags
        // together, 500 in each.
        const double runs = static_cast<double>(state.iterations());
        state.counters["misses_per_drag"] = static_cast<double>(searches) / runs;
        state.counters["frames_per_drag"] = static_cast<double>(frames) / runs;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    }
}

// The units follow the size of one iteration: a search with its reference, a single lookup, and a
// whole drag of 500 frames.
BENCHMARK(BM_BlockPathMiss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlockPathHit)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BlockDragAcross)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
