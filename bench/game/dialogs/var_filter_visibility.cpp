// The graphic-visibility walk of a CVarFilter holding 1,000 widgets (in ten rows of a hundred),
// against the same tree under a plain CHierarchyObject2D in the same run: each visible object
// below asks its nearest visible ancestor, so the filter's game.json answer is asked a
// thousand times a walk. Prints the ratio.
#include "bench/game_classes_setup.h"
#include "game/dialogs/content_filter.h"
#include "reflection/rtti_cast.h"
#include "widgets/widget.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace Velto {
namespace {

constexpr int kRows = 10;
constexpr int kPerRow = 100;

template <class F>
double Nanoseconds(int rounds, F&& work) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        work();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / rounds;
}

// The top object of the class with its thousand widgets below.
std::shared_ptr<CHierarchyObject> BuildTree(CHierarchy& hierarchy, const std::shared_ptr<CHierarchyObject>& root,
                                            const char* className) {
    const auto top = hierarchy.NewObject(className, className, root);
    for (int row = 0; row < kRows; ++row) {
        const auto holder = hierarchy.NewObject("Row " + std::to_string(row), "CWidget", top);
        for (int i = 0; i < kPerRow - 1; ++i)
            hierarchy.NewObject("Widget " + std::to_string(i), "CWidget", holder);
    }
    return top;
}

void BM_VarFilterVisibilityWalk(benchmark::State& state) {
    SGameBenchWorld world;
    const auto root = world.hierarchy->NewObject("extras", "CHierarchyRoot", nullptr);
    const auto filter = DynamicCast<CVarFilter>(BuildTree(*world.hierarchy, root, "CVarFilter"));
    // Missing from game.json and cleared: the content shows, as the plain tree's does.
    filter->varName = "show_sketches";
    filter->showIfTrue = false;
    const auto plain = DynamicCast<CVisibleObject>(BuildTree(*world.hierarchy, root, "CHierarchyObject2D"));
    const auto ours = [&] { filter->UpdateSubtreeVisibility(); };
    const auto reference = [&] { plain->UpdateSubtreeVisibility(); };
    for (auto _ : state)
        ours();
    // Both warm, each timed twice in turn; the better of each counts.
    reference();
    double oursNs = Nanoseconds(50, ours);
    double referenceNs = Nanoseconds(50, reference);
    oursNs = std::min(oursNs, Nanoseconds(50, ours));
    referenceNs = std::min(referenceNs, Nanoseconds(50, reference));
    state.counters["walks_per_s"] = 1e9 / oursNs;
    state.counters["reference_walks_per_s"] = 1e9 / referenceNs;
    state.counters["ours_over_reference"] = oursNs / referenceNs;
}
BENCHMARK(BM_VarFilterVisibilityWalk);

} // namespace
} // namespace Velto
