// The ball-and-gears puzzle's segment list: building it for 500 path points with three "Next
// pathpoints" each, against a plain reference that makes the same undirected pairs with a hash
// set of ordered pairs in the same run; the pairs of both are checked against each other. A
// second case counts the allocations of one frame of the ball rolling along a segment.
#include "minigames/gears_with_solutions/gears_with_solutions_minigame.h"
#include "minigames/gears_with_solutions/gears_with_solutions_classes.h"
#include "minigames/path_points/pathpoint.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/fake_input.h"
#include "support/null_engine_core.h"
#include "widgets/widget.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// Measures two jobs of the gears minigame: making its segment list and updating its ball. The
// first case builds a network of 500 points, checks the game's segments entry by entry against
// ReferencePairs and then times both on the same points. The second lays out two points far apart
// and counts allocations while the ball moves between them. Each case sets a core from its own
// stack as the global one, so its objects must be gone before that core is; the inner blocks see
// to this.
constexpr int kPoints = 500;
// Three offsets for 500 points make 1,500 listings. Two points list each other only where two
// offsets add up to 500, as 1 and 499 would.
constexpr int kOffsets[] = {1, 2, 7};

// Members are destroyed in reverse order, so the points and the game are let go before the
// hierarchy.
struct SNetwork {
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CGearsMinigame> game;
    std::vector<std::shared_ptr<CPathpoint>> points;
};

// Points on a 25 x 20 grid, each listing the points 1, 2 and 7 further on (wrapping), so that
// many pairs are listed from both ends.
SNetwork BuildNetwork() {
    SNetwork made;
    made.hierarchy = CreateHierarchy(false, false);
    made.game = DynamicCast<CGearsMinigame>(made.hierarchy->NewObject("Game", "CGearsMinigame", made.hierarchy->GetRoot()));
    for (int i = 0; i < kPoints; ++i) {
        const auto point =
            DynamicCast<CPathpoint>(made.hierarchy->NewObject("P" + std::to_string(i), "CPathpoint", made.game));
        // Point 27 lands in column 2 of row 1, at (90, 50); the last one, 499, at (970, 770).
        point->SetPositionAbsolute({10.0f + 40.0f * static_cast<float>(i % 25), 10.0f + 40.0f * static_cast<float>(i / 25)});
        made.points.push_back(point);
    }
    // Linking needs a second pass because a point lists points made after it. The remainder wraps
    // the end round: 498 + 7 gives point 5.
    for (int i = 0; i < kPoints; ++i)
        for (const int offset : kOffsets) {
            reference_ptr<CPathpoint> entry;
            entry = made.points[static_cast<std::size_t>((i + offset) % kPoints)];
            made.points[static_cast<std::size_t>(i)]->GetNextPathpoints().push_back(entry);
        }
    return made;
}

// The standard library has no hash for pairs. The factor makes the order of the two pointers
// count, which does no harm because ReferencePairs sorts them before the look-up.
struct SPairHash {
    std::size_t operator()(const std::pair<const void*, const void*>& pair) const noexcept {
        return std::hash<const void*>()(pair.first) * 31u ^ std::hash<const void*>()(pair.second);
    }
};

// The reference: every listed pair once, in listing order, the ends as listed.
void ReferencePairs(const std::vector<std::shared_ptr<CPathpoint>>& points,
                    std::vector<std::pair<const void*, const void*>>& out,
                    std::unordered_set<std::pair<const void*, const void*>, SPairHash>& seen) {
    // The caller passes both containers in so that repeated builds can reuse their storage;
    // clearing them makes each call start afresh.
    out.clear();
    seen.clear();
    for (const std::shared_ptr<CPathpoint>& point : points)
        for (std::int32_t j = 0; j < point->GetNextPathpointsCount(); ++j) {
            const std::shared_ptr<CPathpoint> neighbour = point->GetNextPathpointsEntry(j);
            // An empty entry makes no pair, so it is left out.
            if (!neighbour)
                continue;
            const void* a = point.get();
            const void* b = neighbour.get();
            // The key is sorted but the output is not. If A lists B and B later lists A, both give
            // the same key, the second insert fails and only (A, B) stays.
            if (seen.insert(a < b ? std::make_pair(a, b) : std::make_pair(b, a)).second)
                out.emplace_back(a, b);
        }
}

void BM_BuildSegments(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddGearsWithSolutionsClassRows);
    {
        SNetwork made = BuildNetwork();
        // The points are collected once, ahead of the first build; the timed loop repeats
        // BuildSegments alone.
        made.game->CollectPathpoints();
        made.game->BuildSegments();
        std::vector<std::pair<const void*, const void*>> pairs;
        std::unordered_set<std::pair<const void*, const void*>, SPairHash> seen;
        ReferencePairs(made.points, pairs, seen);
        const SegmentList& segments = made.game->GetSegments();
        // Order and direction must match, not just the set of pairs. Unequal sizes make agree
        // false at once, so the loop never indexes past the shorter list.
        bool agree = segments.size() == pairs.size();
        for (std::size_t i = 0; agree && i < segments.size(); ++i)
            agree = segments[i]->first.lock().get() == pairs[i].first && segments[i]->second.lock().get() == pairs[i].second;
        if (!agree)
            state.SkipWithError("the segment list and the reference disagree");
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        for (auto _ : state) {
            auto begin = std::chrono::steady_clock::now();
            made.game->BuildSegments();
            benchmark::DoNotOptimize(made.game->GetSegments().data());
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            begin = std::chrono::steady_clock::now();
            ReferencePairs(made.points, pairs, seen);
            benchmark::DoNotOptimize(pairs.data());
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        const double builds = static_cast<double>(state.iterations());
        state.counters["us_per_build"] = oursSeconds / builds * 1e6;
        state.counters["reference_us_per_build"] = theirsSeconds / builds * 1e6;
        // A ratio of times, so below 1 means the game's build was the faster one.
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["segments"] = static_cast<double>(segments.size());
        made.hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

void BM_BallUpdate(benchmark::State& state) {
    Test::NullEngineCore core;
    // The local handle lets the case move the pointer after the core has been given the input.
    const auto input = std::make_shared<Test::FakeInput>();
    core.input = input;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddGearsWithSolutionsClassRows);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const auto game = DynamicCast<CGearsMinigame>(hierarchy->NewObject("Game", "CGearsMinigame", hierarchy->GetRoot()));
        const auto ball = DynamicCast<CWidget>(hierarchy->NewObject("Ball", "CWidget", game));
        const auto a = DynamicCast<CPathpoint>(hierarchy->NewObject("A", "CPathpoint", game));
        const auto b = DynamicCast<CPathpoint>(hierarchy->NewObject("B", "CPathpoint", game));
        a->SetPositionAbsolute({0.0f, 0.0f});
        // The long distance gives the ball room for many updates before it has to be put back.
        b->SetPositionAbsolute({100000.0f, 0.0f});
        reference_ptr<CPathpoint> entry;
        entry = b;
        a->GetNextPathpoints().push_back(entry);
        // The start mark and the ball's GUID are set before BuildBoard, so the board is built with
        // both in place.
        a->FindProperty("Start pathpoint", "")->SetText("1");
        game->FindProperty("Ball", "")->SetGuid(ball->GetGuid());
        game->BuildBoard();
        // The pointer lies beyond B on the same line, so it stays ahead of the ball wherever the
        // ball is between A and B.
        input->pointer = {200000.0f, 0.0f};
        // One update outside the count, so allocations made only by the first update are not
        // charged to the loop.
        game->Update(1.0f / 60.0f);
        long long allocations = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            game->Update(1.0f / 60.0f);
            allocations += AllocationCount() - before;
            // Putting the ball back at 90,000 keeps it short of B at 100,000. This comes after the
            // count is taken, so moving it adds nothing to the allocations.
            if (ball->GetPositionAbsolute().x > 90000.0f)
                ball->SetPositionAbsolute({0.0f, 0.0f});
        }
        // A ball that stands still would make the allocation count meaningless, so that ends in an
        // error.
        if (ball->GetPositionAbsolute().x <= 0.0f)
            state.SkipWithError("the ball did not roll");
        state.counters["allocations_per_update"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

// The library's own time for this case spans both builds of an iteration; the counters tell them
// apart.
BENCHMARK(BM_BuildSegments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BallUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
