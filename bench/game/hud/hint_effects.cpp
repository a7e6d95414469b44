// A chain of five floating hint effects, each on a target that moves every frame, on the null
// renderer: the presenter's per-frame work (UpdateFollow, then UpdatePending) plus the five
// scenarios' own updates, against the same five scenarios updated without the presenter in
// the same run (the targets moved alike). Prints the ratio and the allocations per frame of
// the presenter's two calls, which should be 0.
#include "game/hud/hint_presenter.h"
#include "game/hud/hud.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scene/typed_keys.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"

namespace Velto {
namespace {

constexpr int kEffects = 5;
constexpr float kFrame = 1.0f / 60.0f;

// A scenario under the parent whose track 0 moves its own panel through three vec2 keys.
std::shared_ptr<CScenario> MakeTemplate(CHierarchy& hierarchy, const std::shared_ptr<CHierarchyObject>& parent) {
    const auto scenario = DynamicCast<CScenario>(hierarchy.NewObject("Ring scenario", "CScenario", parent));
    const auto ring = hierarchy.NewObject("Ring", "CPanel", scenario);
    const auto track = DynamicCast<CTrack>(hierarchy.NewObject("Move", "CTrack", scenario));
    track->SetTargetObject(ring);
    track->FindProperty("Property", "")->SetString("Transformation.Position");
    for (const float time : {0.0f, 1.0f, 2.0f}) {
        const auto key = DynamicCast<CKey>(hierarchy.NewObject("Key", "CKeyVec2", track));
        key->SetTimeOffset(time);
    }
    return scenario;
}

void BM_FiveFloatingEffectsOnMovingTargets(benchmark::State& state) {
    {
        SGameBenchWorld world;
        CHierarchy& hierarchy = *world.hierarchy;
        const std::shared_ptr<CHierarchyObject> root = hierarchy.GetRoot();
        const auto hud = DynamicCast<CHUD>(hierarchy.NewObject("HUD", "CHUD", root));
        hud->OnLoaded();
        const auto templates = hierarchy.NewObject("Templates", "CHierarchyObject", root);
        const auto ringTemplate = MakeTemplate(hierarchy, templates);
        std::vector<std::shared_ptr<CHierarchyObject2D>> targets;
        for (int i = 0; i < kEffects; ++i) {
            targets.push_back(
                DynamicCast<CHierarchyObject2D>(hierarchy.NewObject("Target " + std::to_string(i), "CPanel", root)));
            targets.back()->SetPosition({200.0f * static_cast<float>(i + 1), 300.0f});
        }

        CHintPresenter presenter;
        presenter.floatingHintEffect = true;
        // Slow flights: the chain runs for the whole measurement.
        presenter.floatingHintEffectSpeed = 0.0f;
        presenter.activeElementHintScenario = ringTemplate;
        presenter.ShowAtObjects({targets.begin(), targets.end()});
        std::vector<std::shared_ptr<CScenario>> chained;
        const auto parent = presenter.GetTempObjectsParent();
        for (std::size_t i = 0; i < parent->GetChildCount(); ++i)
            if (auto scenario = DynamicCast<CScenario>(parent->GetChild(i)))
                chained.push_back(scenario);
        // The reference: the same five clones, played, updated by themselves.
        const auto plainParent = hierarchy.NewObject("Plain", "CHierarchyObject2D", root);
        std::vector<std::shared_ptr<CScenario>> plain;
        for (int i = 0; i < kEffects; ++i) {
            plain.push_back(CloneScenarioInto(ringTemplate, plainParent));
            plain.back()->ScaleToDuration(1000.0f);
            plain.back()->Play();
        }

        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long allocations = 0;
        float wobble = 0.0f;
        for (auto _ : state) {
            wobble = wobble > 50.0f ? 0.0f : wobble + 1.0f;
            for (const auto& target : targets)
                target->Move({wobble > 25.0f ? -1.0f : 1.0f, 0.0f});
            auto start = std::chrono::steady_clock::now();
            const long long before = AllocationCount();
            presenter.UpdateFollow();
            presenter.UpdatePending(kFrame);
            allocations += AllocationCount() - before;
            for (const auto& scenario : chained)
                scenario->Update(kFrame);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            start = std::chrono::steady_clock::now();
            for (const auto& scenario : plain)
                scenario->Update(kFrame);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        if (chained.size() != static_cast<std::size_t>(kEffects))
            state.SkipWithError("the chain was to hold five effects");
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    }
}
BENCHMARK(BM_FiveFloatingEffectsOnMovingTargets)->Iterations(2000);

} // namespace
} // namespace Velto
