// The blocks' drag update: 30 blocks on a grid of 120 path points (12 x 10, linked right and
// down), each update moving one block to and fro along a link from its point (the projection
// onto the current point's links, the overlap and the occupancy tests), in µs per update. The
// reference, in the same run, is a plain loop over flat arrays of segment ends and rectangles.
// Then the start hook's collection of path points, blocks and rotators over a 2,000-object
// scene, against a plain depth-first walk of the same tree. Prints both ratios and the
// allocations per drag update, which should be 0.
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/blocks_minigame.h"
#include "minigames/pack_a/pack_a_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/base_scene_2d.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// Builds one grid of linked points with blocks on it and measures two jobs there against plain
// code. In the timed loop the same pointer position goes first to a block's DragUpdate and then to
// an inline version over flat arrays, with the seconds of each summed separately. After the loop
// the scene is filled up with other objects, and InitMinigame is timed against CollectPlain. The
// constants and position helpers feed both sides, so their layouts stay equal. The engine core is
// set before the hierarchy is created and cleared only after the hierarchy's scope has ended.
constexpr int kColumns = 12;
constexpr int kRows = 10;
// With a block on every fourth point, the last one stands on point 29 * 4 = 116. More than 30
// blocks would index past the 120 points.
constexpr int kBlocks = 30;
constexpr float kSpacing = 80.0f;
constexpr float kHalf = 20.0f;

// Indices run row by row: point 13 is column 1, row 1, at (180, 180).
vec2 PointPosition(int index) {
    return {100.0f + kSpacing * static_cast<float>(index % kColumns), 100.0f + kSpacing * static_cast<float>(index / kColumns)};
}

// Every fourth point holds a block.
int BlockPoint(int block) { return block * 4; }

// Projects p onto the segment from a to b, clamped to its ends. For p (130, 103), a (100, 100) and
// b (180, 100), t is 30 * 80 / 6400 = 0.375 and the result is (130, 100).
vec2 Closest(const vec2& p, const vec2& a, const vec2& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // This is the squared length, which the projection divides by, so a segment of no length has
    // to return early.
    const float length = dx * dx + dy * dy;
    if (length <= 0.0f)
        return a;
    const float t = std::fmax(0.0f, std::fmin(1.0f, ((p.x - a.x) * dx + (p.y - a.y) * dy) / length));
    return {a.x + t * dx, a.y + t * dy};
}

// The pointer of update n: the block's point plus a swing of up to 30 along its right link.
vec2 PointerAt(long long n, int block) {
    // The swing stays under half the spacing of 80, so the block's own point remains the nearest
    // one and the drag never hands the block over to a neighbour. One full swing takes about 126
    // values of n.
    const vec2 at = PointPosition(BlockPoint(block));
    return {at.x + 30.0f * std::sin(static_cast<float>(n) * 0.05f), at.y + 3.0f};
}

// Appends to the lists without clearing them, so the caller passes empty ones. Each object lands
// in at most one list, the first type that matches, and its children are visited whether it
// matched or not.
void CollectPlain(CHierarchyObject& object, std::vector<std::shared_ptr<CHierarchyObject>>& points,
                  std::vector<std::shared_ptr<CHierarchyObject>>& blocks, std::vector<std::shared_ptr<CHierarchyObject>>& rotators) {
    std::shared_ptr<CHierarchyObject> self = object.GetSelf();
    if (DynamicCast<CPathpoint>(self))
        points.push_back(self);
    else if (DynamicCast<CBlock>(self))
        blocks.push_back(self);
    else if (DynamicCast<CBlocksRotator>(self))
        rotators.push_back(self);
    for (CHierarchyObject* child : object.GetChildren())
        if (child != nullptr)
            CollectPlain(*child, points, blocks, rotators);
}

// The inner block makes the hierarchy and the local pointers to its objects go away while the core
// is still set.
void BM_BlocksDrag(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddPackAClassRows);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
        const auto scene = DynamicCast<CBaseScene2D>(hierarchy->NewObject("Scene", "CBaseScene2D", root));
        const auto game = DynamicCast<CBlocksMinigame>(hierarchy->NewObject("Blocks", "CBlocksMinigame", scene));
        std::vector<std::shared_ptr<CPathpoint>> points;
        for (int i = 0; i < kColumns * kRows; ++i) {
            points.push_back(DynamicCast<CPathpoint>(hierarchy->NewObject("Point", "CPathpoint", game)));
            points.back()->SetPosition(PointPosition(i));
        }
        // The plain arrays: each point's neighbours, and each block's rectangle and point.
        std::vector<std::vector<int>> neighbours(points.size());
        // Records the link in both directions, for the game's points and for the plain lists, so
        // each pair must be linked just once. That is why the loops below look only right and
        // down.
        const auto link = [&](int a, int b) {
            points[static_cast<std::size_t>(a)]->AddNeighbour(points[static_cast<std::size_t>(b)]);
            points[static_cast<std::size_t>(b)]->AddNeighbour(points[static_cast<std::size_t>(a)]);
            neighbours[static_cast<std::size_t>(a)].push_back(b);
            neighbours[static_cast<std::size_t>(b)].push_back(a);
        };
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const int i = row * kColumns + column;
                // Without this test the last point of a row, such as 11, would be linked to 12,
                // the first of the next row.
                if (column + 1 < kColumns)
                    link(i, i + 1);
                if (row + 1 < kRows)
                    link(i, i + kColumns);
            }
        std::vector<std::shared_ptr<CBlock>> blocks;
        for (int b = 0; b < kBlocks; ++b) {
            blocks.push_back(DynamicCast<CBlock>(hierarchy->NewObject("Block", "CBlock", game)));
            blocks.back()->SetWidth(2.0f * kHalf);
            blocks.back()->SetHeight(2.0f * kHalf);
            // The pivot in the middle makes the position the block's centre, which is how the
            // plain overlap test treats it.
            blocks.back()->SetPivot({kHalf, kHalf});
            blocks.back()->SetPosition(PointPosition(BlockPoint(b)));
            blocks.back()->FindProperty("Start pathpoint", "")->SetGuid(points[static_cast<std::size_t>(BlockPoint(b))]->GetGuid());
        }
        game->Activate();
        std::vector<vec2> plainPositions(kBlocks);
        std::vector<int> plainPoints(kBlocks);
        for (int b = 0; b < kBlocks; ++b) {
            plainPositions[static_cast<std::size_t>(b)] = PointPosition(BlockPoint(b));
            plainPoints[static_cast<std::size_t>(b)] = BlockPoint(b);
            // Every block's drag is started once, ahead of the loop, so that only DragUpdate is
            // timed.
            SDragGestureEventInfo start;
            blocks[static_cast<std::size_t>(b)]->DragStart(start);
        }
        SDragGestureEventInfo drag;
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long updates = 0;
        long long ourAllocations = 0;
        // The benchmark's own time per iteration covers both sides and the clock calls, so the
        // comparison has to be read from the counters.
        for (auto _ : state) {
            // Blocks take turns: updates 0 to 29 move blocks 0 to 29 with n = 0, and update 30
            // returns to block 0 with n = 1.
            const int b = static_cast<int>(updates % kBlocks);
            drag.position = PointerAt(updates / kBlocks, b);
            // The allocation count is read outside the timed span, so reading it adds nothing to
            // the seconds.
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            blocks[static_cast<std::size_t>(b)]->DragUpdate(drag);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ourAllocations += AllocationCount() - before;

            start = std::chrono::steady_clock::now();
            {
                const vec2 p = drag.position;
                const int current = plainPoints[static_cast<std::size_t>(b)];
                const vec2 from = PointPosition(current);
                // Two minima are kept apart: best is the closest spot on any link, nearest the
                // closest end point. For block 0 and pointer (130, 103), best becomes (130, 100)
                // on the right link, while nearest stays point 0, at squared distance 909 against
                // 2509 for point 1.
                vec2 best = from;
                float bestDistance = (best.x - p.x) * (best.x - p.x) + (best.y - p.y) * (best.y - p.y);
                int nearest = current;
                float nearestDistance = bestDistance;
                for (const int n : neighbours[static_cast<std::size_t>(current)]) {
                    const vec2 end = PointPosition(n);
                    const float d = (end.x - p.x) * (end.x - p.x) + (end.y - p.y) * (end.y - p.y);
                    if (d < nearestDistance) {
                        nearestDistance = d;
                        nearest = n;
                    }
                    const vec2 c = Closest(p, from, end);
                    const float e = (c.x - p.x) * (c.x - p.x) + (c.y - p.y) * (c.y - p.y);
                    if (e < bestDistance) {
                        bestDistance = e;
                        best = c;
                    }
                }
                bool refused = false;
                for (int o = 0; o < kBlocks && !refused; ++o) {
                    if (o == b)
                        continue;
                    const vec2 q = plainPositions[static_cast<std::size_t>(o)];
                    // This comes to 40 minus the distance between the centres: blocks 80 apart
                    // give -40, and blocks that just touch give 0, which does not count as
                    // overlap.
                    const float w = std::fmin(best.x, q.x) + kHalf - (std::fmax(best.x, q.x) - kHalf);
                    const float h = std::fmin(best.y, q.y) + kHalf - (std::fmax(best.y, q.y) - kHalf);
                    // With this layout and swing neither test succeeds, so the loop goes through
                    // all 29 other blocks on each update.
                    refused = (w > 0.0f && h > 0.0f) || plainPoints[static_cast<std::size_t>(o)] == nearest;
                }
                // A refused move leaves both the position and the point as they were.
                if (!refused) {
                    plainPositions[static_cast<std::size_t>(b)] = best;
                    plainPoints[static_cast<std::size_t>(b)] = nearest;
                }
            }
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Marks the plain result as used, so that the compiler can't drop the reference work.
            benchmark::DoNotOptimize(plainPositions.data());
            ++updates;
        }
        // The start hook's whole-hierarchy collection, the scene grown to 2,000 objects.
        for (int extra = static_cast<int>(points.size() + blocks.size()) + 3; extra < 2000; ++extra)
            hierarchy->NewObject("Filler", extra % 2 == 0 ? "CPanel" : "CGroup",
                                 extra % 3 == 0 ? std::static_pointer_cast<CHierarchyObject>(scene) : game);
        // The 120 points, 30 blocks and this rotator make 151 objects to collect, the number to
        // compare with the two collected counters.
        hierarchy->NewObject("Rotator", "CBlocksRotator", game);
        double collectOurs = 0.0;
        double collectTheirs = 0.0;
        std::size_t found = 0;
        for (int round = 0; round < 50; ++round) {
            auto start = std::chrono::steady_clock::now();
            game->InitMinigame();
            collectOurs += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // New lists each round keep the counts from adding up. Their growth falls inside the
            // reference's time, their release outside it.
            std::vector<std::shared_ptr<CHierarchyObject>> plainPointsList, plainBlocks, plainRotators;
            start = std::chrono::steady_clock::now();
            CollectPlain(*root, plainPointsList, plainBlocks, plainRotators);
            collectTheirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            found = plainPointsList.size() + plainBlocks.size() + plainRotators.size();
        }
        // Seconds summed over all updates, turned into microseconds for one.
        state.counters["us_per_update"] = oursSeconds / static_cast<double>(updates) * 1e6;
        state.counters["reference_us_per_update"] = theirsSeconds / static_cast<double>(updates) * 1e6;
        state.counters["update_ours_over_reference"] = oursSeconds / theirsSeconds;
        // The divisor has to match the 50 rounds above; the ratio below needs none, as both sums
        // cover the same rounds.
        state.counters["collect_us"] = collectOurs / 50.0 * 1e6;
        state.counters["collect_ours_over_reference"] = collectOurs / collectTheirs;
        state.counters["allocations_per_update"] = static_cast<double>(ourAllocations) / static_cast<double>(updates);
        state.counters["collected"] = static_cast<double>(game->GetPathpoints().size() + game->GetBlocks().size() +
                                                          game->GetRotators().size());
        state.counters["reference_collected"] = static_cast<double>(found);
        hierarchy->Clear();
    }
    // The core is a local of this function, so the global pointer must be cleared before it
    // returns.
    SetEngineCore(nullptr);
}

BENCHMARK(BM_BlocksDrag)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
