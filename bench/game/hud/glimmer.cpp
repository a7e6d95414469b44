// The glimmer candidates over a scene of 2,000 widgets, 100 of them active elements, on the
// null renderer: a rebuild (the walk over every widget) and a pruning pass (the candidates
// alone), each against a plain loop over 2,000 weak pointers doing the same tests (lock, the
// game-object cast, the glimmer test, the open-zoom test) in the same run. Prints both ratios:
// the pruning pass scales with the candidates, so its ratio stays far below the rebuild's.
#include "game/hud/glimmer.h"
#include "game/objects/game_object.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"
#include "scene/zoom_peers.h"
#include "widgets/widget.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/game_classes_setup.h"

namespace Velto {
namespace {

constexpr int kWidgets = 2000;
constexpr int kEveryActive = 20;

// The same tests as a candidate's, written out over every widget.
std::size_t PlainLoop(const std::vector<std::weak_ptr<CWidget>>& widgets) {
    std::size_t found = 0;
    for (const std::weak_ptr<CWidget>& weak : widgets) {
        const std::shared_ptr<CWidget> widget = weak.lock();
        const auto* game = dynamic_cast<const CGameObject*>(widget.get());
        if (game == nullptr || !game->CanGlimmer())
            continue;
        const std::shared_ptr<CHierarchyObject> zoom = game->GetZoomContent();
        if (!zoom || zoom != GetOpenZoomContent())
            ++found;
    }
    return found;
}

template <class Pass>
double Seconds(Pass pass) {
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_GlimmerRebuildAndPruneOver2000Widgets(benchmark::State& state) {
    SGameBenchWorld world;
    CHierarchy& hierarchy = *world.hierarchy;
    const std::shared_ptr<CHierarchyObject> root = hierarchy.GetRoot();
    std::vector<std::weak_ptr<CWidget>> widgets;
    for (int i = 0; i < kWidgets; ++i) {
        const char* kind = i % kEveryActive == 0 ? "CActiveElement" : "CPanel";
        widgets.push_back(DynamicCast<CWidget>(hierarchy.NewObject("Widget " + std::to_string(i), kind, root)));
    }
    GlimmerCandidates candidates;
    double rebuild = 0.0;
    double prune = 0.0;
    double reference = 0.0;
    std::size_t plainFound = 0;
    for (auto _ : state) {
        rebuild += Seconds([&] {
            candidates.clear();
            RefreshGlimmerCandidates(candidates, &hierarchy);
        });
        prune += Seconds([&] { RefreshGlimmerCandidates(candidates, &hierarchy); });
        reference += Seconds([&] { plainFound = PlainLoop(widgets); });
        benchmark::DoNotOptimize(plainFound);
    }
    if (candidates.size() != plainFound || plainFound != kWidgets / kEveryActive)
        state.SkipWithError("the candidates and the plain loop disagree");
    const double passes = static_cast<double>(state.iterations());
    state.counters["rebuild_us"] = rebuild / passes * 1e6;
    state.counters["prune_us"] = prune / passes * 1e6;
    state.counters["reference_us"] = reference / passes * 1e6;
    state.counters["rebuild_over_reference"] = rebuild / reference;
    state.counters["prune_over_reference"] = prune / reference;
}
BENCHMARK(BM_GlimmerRebuildAndPruneOver2000Widgets)->Iterations(200);

} // namespace
} // namespace Velto
