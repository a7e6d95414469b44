// The gears labyrinth's path walk: a grid of 200 path points joined by 300 segments, both
// handles dragged round the board so that they pass points every few frames, in µs per frame
// with the passages included, and the segments built at start-up. The references, in the same
// run, are a plain walk over an adjacency array indexed by point with a hash map of end pairs
// for the link look-up, and the building of that map. Prints both ratios and the allocations
// per frame, which should be 0.
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/standalone/gears_labyrinth_minigame.h"
#include "minigames/standalone/gears_labyrinth_pieces.h"
#include "minigames/standalone/standalone_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/base_scene_2d.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// The three values fix the board: 20 columns by 10 rows give points 0 to 199, and PointPosition,
// PointerAt and the plain walk's projection depend on the same spacing of 40.
constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr float kSpacing = 40.0f;
constexpr float kFrame = 1.0f / 60.0f;

struct SGrid {
    // Point index pairs, each link once.
    std::vector<std::pair<int, int>> links;
};

SGrid MakeGrid() {
    SGrid grid;
    // Point indices run row by row, so a right-hand neighbour is index + 1. The inner condition
    // stops one column early, which gives 19 links a row and 190 in all, and keeps the end of one
    // row from being joined to the start of the next.
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column + 1 < kColumns; ++column)
            grid.links.emplace_back(row * kColumns + column, row * kColumns + column + 1);
    // Just the first 12 columns are joined downwards, 9 links each, or 108. With the 190 across
    // and the two diagonals below, that makes 300.
    for (int column = 0; column < 12; ++column)
        for (int row = 0; row + 1 < kRows; ++row)
            grid.links.emplace_back(row * kColumns + column, (row + 1) * kColumns + column);
    // Two diagonals at the upper corners: point 0 to 21 (column 1, row 1), and point 19 to 38
    // (column 18, row 1).
    grid.links.emplace_back(0, kColumns + 1);
    grid.links.emplace_back(kColumns - 1, 2 * kColumns - 2);
    return grid;
}

vec2 PointPosition(int index) {
    // Integer remainder and quotient turn the index back into column and row. Index 21 is column
    // 1, row 1, and lies at (140, 140).
    return {100.0f + kSpacing * static_cast<float>(index % kColumns), 100.0f + kSpacing * static_cast<float>(index / kColumns)};
}

// The pointer's round: a slow ellipse over the board.
vec2 PointerAt(long long frame, int handle) {
    // 0.01 rad per frame makes a full round in about 628 frames. The second handle's pointer is 3
    // rad ahead, nearly opposite the first.
    const float angle = static_cast<float>(frame) * 0.01f + static_cast<float>(handle) * 3.0f;
    // The centre (480, 280) is the middle of the grid, and the radii keep the pointer within x 120
    // to 840 and y 110 to 450, inside the outermost points.
    return {100.0f + 380.0f + 360.0f * std::cos(angle), 100.0f + 180.0f + 170.0f * std::sin(angle)};
}

// The key is the same for both orders of the ends, so a link can be looked up from either side:
// PairKey(21, 0) and PairKey(0, 21) both hold 21 in the upper half and 0 in the lower. Indices
// must not be negative, or the widening would spill into the upper half.
std::uint64_t PairKey(int a, int b) {
    const auto low = static_cast<std::uint64_t>(a < b ? a : b);
    const auto high = static_cast<std::uint64_t>(a < b ? b : a);
    return (high << 32) | low;
}

// The reference walk's state of one handle.
struct SPlainHandle {
    int from = 0;
    int to = 1;
    // The place on the segment as a fraction, 0 at from and 1 at to, while v is in board units per
    // second and negative towards from.
    float t = 0.0f;
    float v = 0.0f;
};

// Builds the board once per run, times the two start-up builds, then in each iteration times one
// minigame update and one step of the plain walk for the same pointer positions. The figures come
// from its own clocks, since the library's time column covers the whole loop body, both walks and
// the drag updates included.
void BM_GearsLabyrinthWalk(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddStandaloneClassRows);
    {
        // The inner block ends the life of the shared pointers to hierarchy objects while the
        // engine core is still set; the core is unset after it.
        const SGrid grid = MakeGrid();
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
        const auto scene = DynamicCast<CBaseScene2D>(hierarchy->NewObject("Scene", "CBaseScene2D", root));
        scene->SetCameraPosition({0.0f, 0.0f});
        scene->SetCameraSize(scene->GetReferenceSize());
        const auto game = DynamicCast<CGearsLabyrinthMinigame>(hierarchy->NewObject("Gears", "CGearsLabyrinthMinigame", scene));
        std::vector<std::shared_ptr<CGLPathpoint>> points;
        for (int i = 0; i < kColumns * kRows; ++i) {
            // Beside the minigame, so that its frame is the walk and not the points' own updates.
            points.push_back(DynamicCast<CGLPathpoint>(hierarchy->NewObject("Point", "CGLPathpoint", scene)));
            points.back()->SetPosition(PointPosition(i));
        }
        // Each link is entered in the list of its first point alone, whereas the plain adjacency
        // further down holds it at both ends.
        for (const auto& [a, b] : grid.links) {
            reference_ptr<CGLPathpoint> entry;
            entry = points[static_cast<std::size_t>(b)];
            points[static_cast<std::size_t>(a)]->GetNextPathpoints().push_back(entry);
        }
        // Runs in a loop of its own after the links are in, so that each point is loaded with its
        // full list.
        for (const auto& point : points)
            point->OnLoaded();
        std::shared_ptr<CGearsLabyrinthHandle> handles[2];
        for (int h = 0; h < 2; ++h) {
            handles[h] = DynamicCast<CGearsLabyrinthHandle>(hierarchy->NewObject("Handle", "CGearsLabyrinthHandle", game));
            // Handles and start points are given by GUID before Activate. The first handle starts
            // at point 0 and the second at point 199, opposite corners of the grid.
            game->FindProperty(h == 0 ? "Handle 1" : "Handle 2", "")->SetGuid(handles[h]->GetGuid());
            game->FindProperty(h == 0 ? "Start Pathpoint 1" : "Start Pathpoint 2", "")
                ->SetGuid(points[h == 0 ? 0 : static_cast<std::size_t>(kColumns * kRows - 1)]->GetGuid());
        }
        game->Activate();
        SDragGestureEventInfo drags[2];
        for (int h = 0; h < 2; ++h) {
            std::set<std::int32_t> kinds;
            handles[h]->GetExpectedGestures(kinds);
            // The drag begins at the handle's own place, and the pointer moves away from it in the
            // timed loop.
            drags[h].position = handles[h]->GetPositionAbsolute();
            handles[h]->DragStart(drags[h]);
        }
        // The reference's graph: an adjacency array by point and a map of end pairs to links.
        std::vector<std::vector<int>> adjacency(static_cast<std::size_t>(kColumns * kRows));
        for (const auto& [a, b] : grid.links) {
            adjacency[static_cast<std::size_t>(a)].push_back(b);
            adjacency[static_cast<std::size_t>(b)].push_back(a);
        }
        std::unordered_map<std::uint64_t, int> pairs;
        SPlainHandle plain[2];
        // Starts the second plain walker on the segment from 199 to 198, at the same point as the
        // second handle; the first keeps its default, from 0 to 1.
        plain[1].from = kColumns * kRows - 1;
        plain[1].to = kColumns * kRows - 2;
        // Start-up: the segments against the pair map, built 20 times each.
        double buildOurs = 0.0;
        double buildTheirs = 0.0;
        for (int round = 0; round < 20; ++round) {
            auto start = std::chrono::steady_clock::now();
            game->BuildSegments();
            buildOurs += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            start = std::chrono::steady_clock::now();
            // Clearing is part of the timed work, so that each round fills the map from empty. The
            // last round's content stays and serves the walk below.
            pairs.clear();
            int index = 0;
            // Each link turns up twice, once from either end. emplace refuses the second because
            // the key is the same, so index grows once per link and ends at 300.
            for (std::size_t a = 0; a < adjacency.size(); ++a)
                for (const int b : adjacency[a])
                    if (pairs.emplace(PairKey(static_cast<int>(a), b), index).second)
                        ++index;
            buildTheirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        game->InitMinigame();
        // The first frame sizes the lists later frames reuse.
        game->Update(kFrame);
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long ourAllocations = 0;
        std::vector<float> sink(2);
        // VELTO_ALLOCATION_SITES=1 names the call stacks of the frames' allocations.
        const bool sites = std::getenv("VELTO_ALLOCATION_SITES") != nullptr;
        // Recording is started and paused at once, then resumed just around each update, so that
        // the set-up and the reference walk leave no stacks in the list.
        if (sites) {
            StartAllocationSites();
            PauseAllocationSites();
        }
        for (auto _ : state) {
            for (int h = 0; h < 2; ++h) {
                // The pointer moves before the clock and the allocation count are read, so the
                // cost of DragUpdate is in neither figure.
                drags[h].position = PointerAt(frames, h);
                handles[h]->DragUpdate(drags[h]);
            }
            if (sites)
                ResumeAllocationSites();
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            game->Update(kFrame);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ourAllocations += AllocationCount() - before;
            if (sites)
                PauseAllocationSites();
            start = std::chrono::steady_clock::now();
            for (int h = 0; h < 2; ++h) {
                SPlainHandle& walk = plain[h];
                const vec2 target = PointerAt(frames, h);
                const vec2 a = PointPosition(walk.from);
                const vec2 b = PointPosition(walk.to);
                // Projects the pointer on the segment as a fraction of its length. From (100, 100)
                // to (140, 100) with the pointer at (120, 300), it is 20 * 40 / 1600 = 0.5,
                // however far off the line the pointer is.
                const float along = ((target.x - a.x) * (b.x - a.x) + (target.y - a.y) * (b.y - a.y)) / (kSpacing * kSpacing);
                // The speed changes by 13.3 a frame towards the projected pointer and is held
                // within 200 either way, so full speed from rest takes 16 frames.
                walk.v = std::fmax(-200.0f, std::fmin(200.0f, walk.v + (along > walk.t ? 13.3f : -13.3f)));
                // At full speed this is 200 / 60 / 40, about 0.083 of a segment per frame, or a
                // point about every 12 frames.
                walk.t += walk.v * kFrame / kSpacing;
                if (walk.t < 0.0f || walk.t > 1.0f) {
                    const int reached = walk.t > 1.0f ? walk.to : walk.from;
                    float best = 3.4028235e38f;
                    // The way back along the same segment is the fallback should no neighbour be
                    // accepted; otherwise the neighbour nearest the pointer replaces it, and that
                    // may be the point just left.
                    int next = walk.from == reached ? walk.to : walk.from;
                    for (const int n : adjacency[static_cast<std::size_t>(reached)]) {
                        // The map was filled from this same adjacency, so the pair is found each
                        // time. The look-up is here for its cost, as the reference's link search.
                        if (pairs.find(PairKey(reached, n)) == pairs.end())
                            continue;
                        const vec2 p = PointPosition(n);
                        const float d = std::hypot(target.x - p.x, target.y - p.y);
                        if (d < best) {
                            best = d;
                            next = n;
                        }
                    }
                    walk.from = reached;
                    walk.to = next;
                    // The part past the end is dropped: 1.05 becomes 0 on the next segment.
                    walk.t = 0.0f;
                }
                // Storing the result, with DoNotOptimize after the clock, keeps the compiler from
                // removing the plain walk. The vector is sized before the loop.
                sink[static_cast<std::size_t>(h)] = walk.t;
            }
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(sink.data());
            ++frames;
        }
        if (sites)
            PrintAllocationSites("the frames");
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["frame_ours_over_reference"] = oursSeconds / theirsSeconds;
        // Both sums cover the same 20 rounds, so the ratio needs no division, while build_us
        // divides by 20 for the time of one build.
        state.counters["build_ours_over_reference"] = buildOurs / buildTheirs;
        state.counters["build_us"] = buildOurs / 20.0 * 1e6;
        state.counters["allocations_per_frame"] = static_cast<double>(ourAllocations) / static_cast<double>(frames);
        state.counters["segments"] = static_cast<double>(game->GetSegments().size());
        // Empties the hierarchy while the engine core is still in place.
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_GearsLabyrinthWalk)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
