// The spoke gears' route finding: a grid of 200 path points joined by 300 segments and a
// chain of 20 gears, the first driven by the handle's segment. Every frame the pointer moves
// (the drag's move event: the candidate search over the graph, the target and the route by
// the shortest-path search) and the driving segment's progress turns the gear chain. The
// reference, in the same run, is a plain shortest-path search over an adjacency array with
// std::priority_queue from the same point to the same end, whose distance is checked against
// our route's. Prints the ratio and the allocations per move event, which should be 0.
#include "core/value_text.h"
#include "input/gesture_event_info.h"
#include "minigames/labyrinths/gears_labyrinth_gear_m2.h"
#include "minigames/labyrinths/gears_labyrinth_handle_m2.h"
#include "minigames/labyrinths/gears_labyrinth_minigame_m2.h"
#include "minigames/labyrinths/gl_pathpoint_m2.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/base_scene_2d.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// Points are numbered row by row, so point i sits in column i % 20 and row i / 20; the links, the
// positions and the plain search's adjacency all rely on this numbering.
constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr int kGears = 20;
constexpr float kSpacing = 40.0f;

// Gives 10 * 19 = 190 links along the rows, 12 * 9 = 108 down the columns and 2 diagonals, 300 in
// all. Each pair appears once, lower index first; whoever needs both directions has to add the
// reverse.
std::vector<std::pair<int, int>> MakeLinks() {
    std::vector<std::pair<int, int>> links;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column + 1 < kColumns; ++column)
            links.emplace_back(row * kColumns + column, row * kColumns + column + 1);
    // Only columns 0 to 11 are joined downwards. Further right, the rows are joined only by the
    // second diagonal below, so a route to point 59 (row 2, column 19) has to change rows on the
    // left and then run along row 2.
    for (int column = 0; column < 12; ++column)
        for (int row = 0; row + 1 < kRows; ++row)
            links.emplace_back(row * kColumns + column, (row + 1) * kColumns + column);
    // The diagonals join 0 to 21 and 19 to 38. Each has a floored length of 56 against 80 for the
    // two straight links around the corner, so a shortest route through that corner takes the
    // diagonal.
    links.emplace_back(0, kColumns + 1);
    links.emplace_back(kColumns - 1, 2 * kColumns - 2);
    return links;
}

// Point 25, for example, is column 5, row 1, which gives (300, 140).
vec2 PointPosition(int index) {
    return {100.0f + kSpacing * static_cast<float>(index % kColumns), 100.0f + kSpacing * static_cast<float>(index / kColumns)};
}

// The pointer's round: a slow ellipse over the board, far from the handle's corner.
vec2 PointerAt(long long frame) {
    // One round takes about 2 * pi / 0.013 = 483 frames. The ellipse is centred on (580, 280) and
    // spans x 300 to 860 and y 110 to 450, so it stays within the grid and at least 200 to the
    // right of point 0 at (100, 100).
    const float angle = static_cast<float>(frame) * 0.013f;
    return {100.0f + 480.0f + 280.0f * std::cos(angle), 100.0f + 180.0f + 170.0f * std::sin(angle)};
}

// The plain search: integer edge lengths as ours (the floor of the screen distance).
int PlainDistance(const std::vector<std::vector<std::pair<int, int>>>& adjacency, int from, int to,
                  std::vector<int>& distance) {
    // -1 marks a point not reached yet. The caller passes the same vector each time, so its
    // storage is reused after the first search.
    distance.assign(adjacency.size(), -1);
    using Entry = std::pair<int, int>;
    // std::greater turns the queue into a min-heap, and the distance comes first in the pair, so
    // the nearest entry is popped first. Equal distances fall back to the lower point index.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    distance[static_cast<std::size_t>(from)] = 0;
    queue.push({0, from});
    while (!queue.empty()) {
        const auto [d, f] = queue.top();
        queue.pop();
        // Returning is right only on the pop, not when the end is first pushed: a shorter way may
        // still be found while it waits in the queue. With no negative lengths, the popped
        // distance is final.
        if (f == to)
            return d;
        // A point is pushed again whenever its distance drops, and the older entry stays in the
        // queue. That entry carries a larger distance than the one recorded and is passed over
        // here.
        if (d > distance[static_cast<std::size_t>(f)])
            continue;
        for (const auto& [n, length] : adjacency[static_cast<std::size_t>(f)]) {
            int& known = distance[static_cast<std::size_t>(n)];
            if (known < 0 || d + length < known) {
                known = d + length;
                queue.push({known, n});
            }
        }
    }
    return -1;
}

// Builds the board once, opens one drag and then, for each frame, measures the move event, the
// plain search and the gear chain separately. The library may call this function several times
// while it settles the iteration count, so all counts and the pointer's round start again from
// frame 0.
void BM_SpokeGearsMoveEvent(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    // The labyrinths' classes sit in the game's library; here they are only made known.
    RegisterMinigameFamily([] {
        CGLPathpointM2::StaticClassInfo();
        CGearsLabyrinthGearM2::StaticClassInfo();
        CGearsLabyrinthGearM2ActivationSegment::StaticClassInfo();
        CGearsLabyrinthGearM2ConnectionData::StaticClassInfo();
        CGearsLabyrinthHandleM2::StaticClassInfo();
        CGearsLabyrinthMinigameM2::StaticClassInfo();
    });
    {
        const std::vector<std::pair<int, int>> links = MakeLinks();
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
        const auto scene = DynamicCast<CBaseScene2D>(hierarchy->NewObject("Scene", "CBaseScene2D", root));
        // The plain search takes its lengths from the raw positions while the game measures on
        // screen, so the camera is set before the points load and is left alone afterwards.
        scene->SetCameraPosition({0.0f, 0.0f});
        scene->SetCameraSize(scene->GetReferenceSize());
        const auto game =
            DynamicCast<CGearsLabyrinthMinigameM2>(hierarchy->NewObject("Gears", "CGearsLabyrinthMinigameM2", scene));
        // Above any route length on this grid: the farthest point from point 0 is 199, at 56 + 8 *
        // 40 + 18 * 40 = 1096.
        game->FindProperty("Search Path Distance", "")->SetText("2000");
        std::vector<std::shared_ptr<CGLPathpointM2>> points;
        for (int i = 0; i < kColumns * kRows; ++i) {
            points.push_back(DynamicCast<CGLPathpointM2>(hierarchy->NewObject("Point", "CGLPathpointM2", game)));
            points.back()->SetPosition(PointPosition(i));
        }
        // Each link is entered on its first end only, unlike in the plain adjacency below. All
        // lists are filled before the first OnLoaded, so no point loads with neighbours still to
        // be added.
        for (const auto& [a, b] : links) {
            reference_ptr<CGLPathpointM2> entry;
            entry = points[static_cast<std::size_t>(b)];
            points[static_cast<std::size_t>(a)]->GetNextPathpoints().push_back(entry);
        }
        for (const auto& point : points)
            point->OnLoaded();
        // A chain of gears, each turning the next the other way; the first driven by 0-1.
        std::vector<std::shared_ptr<CGearsLabyrinthGearM2>> gears;
        for (int g = 0; g < kGears; ++g) {
            gears.push_back(DynamicCast<CGearsLabyrinthGearM2>(hierarchy->NewObject("Gear", "CGearsLabyrinthGearM2", game)));
            gears.back()->SetPosition({1000.0f + 50.0f * static_cast<float>(g), 700.0f});
        }
        // The last gear gets no connection, so the chain has 19 of them and ends there instead of
        // closing into a ring.
        for (int g = 0; g + 1 < kGears; ++g) {
            const auto connection = hierarchy->NewObject("Connected Gears_next", "CGearsLabyrinthGearM2ConnectionData",
                                                         gears[static_cast<std::size_t>(g)]);
            connection->FindProperty("Connected Gear", "")->SetGuid(gears[static_cast<std::size_t>(g) + 1]->GetGuid());
            connection->FindProperty("Rotation Multiplier", "")->SetText("-1");
        }
        const auto activation =
            hierarchy->NewObject("Activation Segments_first", "CGearsLabyrinthGearM2ActivationSegment", gears[0]);
        activation->FindProperty("Start pathpoint", "")->SetGuid(points[0]->GetGuid());
        activation->FindProperty("End pathpoint", "")->SetGuid(points[1]->GetGuid());
        const auto handle = DynamicCast<CGearsLabyrinthHandleM2>(hierarchy->NewObject("Handle", "CGearsLabyrinthHandleM2", game));
        handle->FindProperty("Start pathpoint", "")->SetGuid(points[0]->GetGuid());
        game->FindProperty("Handles", "")->SetText(FormatGuid(handle->GetGuid()));
        game->Activate();
        // Looked up once after Activate and kept, so the gear timing in the loop doesn't include
        // the search for the segment.
        const std::shared_ptr<SSegmentM2> driving = game->FindLinkByEnds(points[0].get(), points[1].get());
        SDragGestureEventInfo drag;
        drag.position = handle->GetPositionAbsolute();
        // The drag is opened once, at the handle's own position, and stays open: the loop sends
        // only updates.
        handle->DragStart(drag);

        std::vector<std::vector<std::pair<int, int>>> adjacency(points.size());
        for (const auto& [a, b] : links) {
            const vec2 p = PointPosition(a);
            const vec2 q = PointPosition(b);
            // Floored edge by edge, not over the whole route: a straight link gives 40 and a
            // diagonal gives 56 from 56.57. Summing first and flooring later would give other
            // totals, and the comparison below is exact.
            const int length = static_cast<int>(std::floor(std::hypot(p.x - q.x, p.y - q.y)));
            adjacency[static_cast<std::size_t>(a)].emplace_back(b, length);
            adjacency[static_cast<std::size_t>(b)].emplace_back(a, length);
        }
        std::vector<int> plainDistances;
        // A linear scan over 200 points, so it is called only outside the timed spans. Returns -1
        // for a point that isn't on the board.
        auto indexOf = [&](const CGLPathpointM2* point) {
            for (std::size_t i = 0; i < points.size(); ++i)
                if (points[i].get() == point)
                    return static_cast<int>(i);
            return -1;
        };

        double moveSeconds = 0.0;
        double referenceSeconds = 0.0;
        double gearSeconds = 0.0;
        long long frames = 0;
        long long moveAllocations = 0;
        long long gearAllocations = 0;
        long long routes = 0;
        long long mismatches = 0;
        // VELTO_ALLOCATION_SITES=1 names the call stacks of the move events' and the gear
        // chain's allocations.
        const bool sites = std::getenv("VELTO_ALLOCATION_SITES") != nullptr;
        // Recording is started and paused at once, so the setup up to the first frame isn't
        // listed. In the loop, resuming and pausing stay outside the clock and allocation
        // readings.
        if (sites) {
            StartAllocationSites();
            PauseAllocationSites();
        }
        for (auto _ : state) {
            drag.position = PointerAt(frames);
            if (sites)
                ResumeAllocationSites();
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            handle->DragUpdate(drag);
            const std::shared_ptr<CGLPathpointM2> next = game->GetNextPathpoint(*handle);
            moveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            moveAllocations += AllocationCount() - before;
            if (sites)
                PauseAllocationSites();
            benchmark::DoNotOptimize(next.get());

            // The reference from the handle's point to the route's end, checked against it.
            const auto& route = game->GetPlannedRoute();
            // A frame without a planned route gives -1 and skips the reference; only the move
            // event and the gears are measured then.
            const int end = route.empty() ? -1 : indexOf(route.back().get());
            if (end >= 0) {
                int ours = 0;
                // The sum starts at point 0, where the handle begins. If the route lists that
                // point first, it adds a length of 0.
                int from = 0;
                for (const auto& point : route) {
                    const int at = indexOf(point.get());
                    const vec2 p = PointPosition(from);
                    const vec2 q = PointPosition(at);
                    ours += static_cast<int>(std::floor(std::hypot(p.x - q.x, p.y - q.y)));
                    from = at;
                }
                start = std::chrono::steady_clock::now();
                const int theirs = PlainDistance(adjacency, 0, end, plainDistances);
                referenceSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                ++routes;
                // Lengths are compared, not points, since several routes can be equally short:
                // from 0 to 42, both 0-21-22-42 and 0-21-41-42 come to 56 + 40 + 40 = 136.
                mismatches += theirs != ours ? 1 : 0;
            }

            if (sites)
                ResumeAllocationSites();
            const long long gearBefore = AllocationCount();
            start = std::chrono::steady_clock::now();
            // The progress swings between 0 and 1 around 0.5, one swing in about 126 frames, so
            // the chain is given new work as the frames pass.
            gears[0]->ApplySegmentProgress(0.5f + 0.5f * std::sin(static_cast<float>(frames) * 0.05f), driving);
            gearSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            gearAllocations += AllocationCount() - gearBefore;
            if (sites)
                PauseAllocationSites();
            ++frames;
        }
        if (sites)
            PrintAllocationSites("the move events and the gear chain");
        // No route at all counts as a failure too, because then nothing has been compared.
        if (mismatches != 0 || routes == 0)
            state.SkipWithError("the routes' lengths differ from the plain search's");
        state.counters["move_event_us"] = moveSeconds / static_cast<double>(frames) * 1e6;
        // Averaged over the routes, since the plain search runs only in frames that have one; the
        // 1 avoids a division by zero.
        state.counters["reference_us"] = referenceSeconds / static_cast<double>(routes > 0 ? routes : 1) * 1e6;
        state.counters["move_over_reference"] = moveSeconds / referenceSeconds;
        state.counters["allocations_per_move_event"] = static_cast<double>(moveAllocations) / static_cast<double>(frames);
        state.counters["gear_chain_us"] = gearSeconds / static_cast<double>(frames) * 1e6;
        state.counters["allocations_per_gear_progress"] = static_cast<double>(gearAllocations) / static_cast<double>(frames);
        state.counters["routes"] = static_cast<double>(routes);
        state.counters["segments"] = static_cast<double>(game->GetSegments().size());
        // The objects are cleared while the engine core is still installed. The inner block then
        // drops the remaining pointers before the core is unset, and the core itself goes last.
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

// The time the library prints per iteration covers the whole loop body, including the reference
// and the checks; the separate costs are in the counters.
BENCHMARK(BM_SpokeGearsMoveEvent)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
