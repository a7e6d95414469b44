// The untangle's accepted knot-drag update (the knot placed and every thread pair tested
// again) for 10, 40 and 100 threads, in µs per update, against a plain loop of the same rule
// over flat arrays of end points; the ratio and the allocations per update (0 expected).
// Then the rings' reshuffle search with no covering set (every combination tried) for 6,
// 10, 14 and 18 rings: the worst stall of one call, which is one frame.
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_b/pack_b_classes.h"
#include "minigames/pack_b/rings_minigame.h"
#include "minigames/pack_b/untangle_minigame.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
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

// Two benchmarks build a minigame in a fresh hierarchy, activate it and time one call per
// iteration, keeping their own sums for the counters. The knot drag also feeds the same knot move
// to flat arrays and times a plain pair test there, with PlainCross as the crossing rule; the
// reshuffle has no reference and keeps its worst call. KnotPosition places the knots for both
// sides, so the two boards match. The classes are registered through a static initialiser, so the
// work is done once per process although each argument value runs the benchmark function anew.
void Register() {
    static const bool done = [] {
        RegisterClassesUpToGame();
        RegisterMinigameFamily(&AddPackBClassRows);
        return true;
    }();
    (void)done;
}

// The knots stand on a circle of radius 400 round the middle of the 1000 by 1000 board. Of 40
// knots, knot 0 is at (900, 500) and knot 10 at (500, 900).
vec2 KnotPosition(int knot, int knots) {
    const float angle = 6.2831855f * static_cast<float>(knot) / static_cast<float>(knots);
    return {500.0f + 400.0f * std::cos(angle), 500.0f + 400.0f * std::sin(angle)};
}

// Each thread is four floats, x and y of one end and then of the other. The test finds how far
// along each thread the two lines meet, as fractions ua and ub of their lengths. For (0, 0)-(10,
// 10) against (0, 10)-(10, 0), d is -200 and na and nb are -100, so both fractions are 0.5 and the
// threads cross.
bool PlainCross(const float* s, const float* t) {
    const float ax = s[2] - s[0], ay = s[3] - s[1], bx = t[2] - t[0], by = t[3] - t[1];
    const float cx = s[0] - t[0], cy = s[1] - t[1];
    const float d = ax * by - ay * bx;
    const float na = bx * cy - by * cx;
    const float nb = ax * cy - ay * cx;
    if (d != 0.0f) {
        const float ua = na / d, ub = nb / d;
        // The bounds are inclusive, so threads that merely touch at an end count as crossing.
        return ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f;
    }
    // With d at 0 the threads are parallel or one has no length. Two parallel threads count as
    // crossing when they lie on one line, whether or not they overlap.
    return na == 0.0f && nb == 0.0f;
}

void BM_UntangleKnotDrag(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    // As many knots as threads gives each knot exactly two threads, one as its first end and one
    // as its second.
    const int knots = threads;
    Test::NullEngineCore core;
    SetEngineCore(&core);
    Register();
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const auto scene = DynamicCast<CBaseScene2D>(hierarchy->NewObject("Scene", "CBaseScene2D", hierarchy->GetRoot()));
        const auto game = DynamicCast<CUntangleMinigame>(hierarchy->NewObject("Untangle", "CUntangleMinigame", scene));
        game->SetWidth(1000.0f);
        game->SetHeight(1000.0f);
        std::vector<std::shared_ptr<CUntangledKnot>> pieces;
        for (int k = 0; k < knots; ++k) {
            pieces.push_back(DynamicCast<CUntangledKnot>(hierarchy->NewObject("Knot", "CUntangledKnot", game)));
            pieces.back()->SetPosition(KnotPosition(k, knots));
        }
        // Each thread ties knot i to a knot a third of the way round: a well tangled board.
        std::vector<std::pair<int, int>> ends;
        for (int t = 0; t < threads; ++t) {
            const int a = t;
            // The step round the circle is 4 for 10 knots, 14 for 40 and 34 for 100. It stays
            // below the number of knots, so no thread ties a knot to itself.
            const int b = (t + knots / 3 + 1) % knots;
            ends.emplace_back(a, b);
            const auto thread = DynamicCast<CUntangledThread>(hierarchy->NewObject("Thread", "CUntangledThread", game));
            // The threads find their knots by GUID; all the knots carry the same name, which could
            // not tell them apart.
            thread->FindProperty("Knot A", "")->SetGuid(pieces[static_cast<std::size_t>(a)]->GetGuid());
            thread->FindProperty("Knot B", "")->SetGuid(pieces[static_cast<std::size_t>(b)]->GetGuid());
        }
        game->Activate();
        std::vector<float> flat(static_cast<std::size_t>(threads) * 4);
        std::vector<vec2> positions(static_cast<std::size_t>(knots));
        for (int k = 0; k < knots; ++k)
            positions[static_cast<std::size_t>(k)] = KnotPosition(k, knots);
        std::vector<char> crossing(static_cast<std::size_t>(threads));
        SDragGestureEventInfo drag;
        double ours = 0.0, theirs = 0.0;
        long long updates = 0, allocations = 0;
        for (auto _ : state) {
            // The knots are dragged in turn, so the figure is an average over the whole board and
            // not the cost of one knot.
            const int k = static_cast<int>(updates % knots);
            const vec2 home = KnotPosition(k, knots);
            // The knot sways at most 20 from its home in x, which keeps it on the board and leaves
            // the tangle much as it was.
            drag.position = {home.x + 20.0f * std::sin(static_cast<float>(updates) * 0.1f), home.y};
            // Built before the counter and the clock are read, so making the call's argument is in
            // neither figure.
            const SEventCallInfo call{pieces[static_cast<std::size_t>(k)]};
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            game->KnotDragUpdate(call, &drag);
            ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocations += AllocationCount() - before;

            start = std::chrono::steady_clock::now();
            // The reference moves the same knot to the same place, then rebuilds all end points
            // and clears all flags, as nothing is carried over from the last update.
            positions[static_cast<std::size_t>(k)] = drag.position;
            for (int t = 0; t < threads; ++t) {
                const vec2 a = positions[static_cast<std::size_t>(ends[static_cast<std::size_t>(t)].first)];
                const vec2 b = positions[static_cast<std::size_t>(ends[static_cast<std::size_t>(t)].second)];
                float* s = &flat[static_cast<std::size_t>(t) * 4];
                s[0] = a.x, s[1] = a.y, s[2] = b.x, s[3] = b.y;
                crossing[static_cast<std::size_t>(t)] = 0;
            }
            for (int i = 0; i < threads; ++i)
                for (int j = i + 1; j < threads; ++j) {
                    // A pair with both threads already marked can change nothing, so its test is
                    // skipped. The saving depends on how tangled the board is.
                    if (crossing[static_cast<std::size_t>(i)] && crossing[static_cast<std::size_t>(j)])
                        continue;
                    const auto& e = ends[static_cast<std::size_t>(i)];
                    const auto& f = ends[static_cast<std::size_t>(j)];
                    // Threads that share a knot meet there, and the inclusive test would report
                    // them as crossing. With 10 threads this takes out 10 of the 45 pairs.
                    if (e.first == f.first || e.first == f.second || e.second == f.first || e.second == f.second)
                        continue;
                    if (PlainCross(&flat[static_cast<std::size_t>(i) * 4], &flat[static_cast<std::size_t>(j) * 4]))
                        crossing[static_cast<std::size_t>(i)] = crossing[static_cast<std::size_t>(j)] = 1;
                }
            theirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Makes the flags count as used, so the compiler cannot drop the loop that sets them.
            benchmark::DoNotOptimize(crossing.data());
            ++updates;
        }
        state.counters["us_per_update"] = ours / static_cast<double>(updates) * 1e6;
        state.counters["reference_us_per_update"] = theirs / static_cast<double>(updates) * 1e6;
        state.counters["ours_over_reference"] = ours / theirs;
        state.counters["allocations_per_update"] = static_cast<double>(allocations) / static_cast<double>(updates);
        // The objects are cleared while the core is still set, and the block ends before it is
        // withdrawn.
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_UntangleKnotDrag)->Arg(10)->Arg(40)->Arg(100)->Unit(benchmark::kMicrosecond);

// No partners: no combination covers every ring, so a call tries them all.
void BM_RingsReshuffleSearch(benchmark::State& state) {
    const int rings = static_cast<int>(state.range(0));
    Test::NullEngineCore core;
    SetEngineCore(&core);
    Register();
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const auto scene = DynamicCast<CBaseScene2D>(hierarchy->NewObject("Scene", "CBaseScene2D", hierarchy->GetRoot()));
        const auto game = DynamicCast<CRingsMinigame>(hierarchy->NewObject("Rings", "CRingsMinigame", scene));
        // The widths run 100, 110, 120 and so on, so no two rings have the same size.
        for (int r = 0; r < rings; ++r)
            DynamicCast<CMinigameObject>(hierarchy->NewObject("Ring", "CMinigameObject", game))
                ->SetWidth(static_cast<float>(100 + 10 * r));
        game->FindProperty("FirstTimeInitialized", "")->SetText("0");
        game->Activate();
        double worst = 0.0, total = 0.0;
        long long calls = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            game->Reshuffle();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The longest call is kept beside the mean, because a player feels the single stall
            // and an average would hide it.
            worst = std::max(worst, seconds);
            total += seconds;
            ++calls;
        }
        state.counters["worst_stall_ms"] = worst * 1e3;
        state.counters["mean_ms"] = total / static_cast<double>(calls) * 1e3;
        // A flag, not a time: 1 when the worst call took longer than 16 ms, about one frame at 60
        // a second.
        state.counters["over_16ms"] = worst > 0.016 ? 1.0 : 0.0;
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_RingsReshuffleSearch)->Arg(6)->Arg(10)->Arg(14)->Arg(18)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
