// Tutorial steps and their arrow per frame: twenty waiting steps each evaluating two activation
// conditions that do not hold, against twenty plain evaluations of the same condition groups;
// and an oscillating arrow rebuilt every frame with its texture size looked up once, against the
// size look-up it would otherwise make each frame. Prints the ratios and the allocations per
// frame of the steps' and the arrow's updates, which should be 0.
#include "game/hud/tutorial_arrow.h"
#include "game/hud/tutorial_object.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"
#include "scripting/interface_conditions.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/pointer_bench_world.h"

namespace Velto {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Twenty steps and as many holders, with two conditions each, make 80 condition objects, 40 on
// either side of the comparison.
constexpr int kSteps = 20;

// Two conditions that ask whether an unfinished step is finished: they never hold.
void AddConditions(CHierarchy& hierarchy, const std::shared_ptr<CHierarchyObject>& holder,
                   const std::shared_ptr<CHierarchyObject>& unfinished) {
    // Both names begin with the group name that the benchmark later passes to CheckConditionGroup,
    // "Activate Conditions", and differ only in their suffix. Renaming them here means changing
    // that string too.
    for (const char* name : {"Activate Conditions_A", "Activate Conditions_B"}) {
        const auto condition =
            DynamicCast<CIsTutorialFinishedCondition>(hierarchy.NewObject(name, "CIsTutorialFinishedCondition", holder));
        // Every condition points at the same object, so its one flag decides the answer for all
        // steps and holders at once.
        condition->tutorial = unfinished;
    }
}

void BM_WaitingTutorialSteps(benchmark::State& state) {
    SPointerBenchWorld world;
    {
        CHierarchy& hierarchy = *world.hierarchy;
        const std::shared_ptr<CHierarchyObject> root = hierarchy.GetRoot();
        const auto never = DynamicCast<CTutorialObject>(hierarchy.NewObject("Never", "CTutorialObject", root));
        // Finished, so it never shows; set back to unfinished below, so that the conditions
        // asking about it never hold.
        never->Hide();
        never->tutorialFinished = true;
        std::vector<std::shared_ptr<CTutorialObject>> steps;
        std::vector<std::shared_ptr<CHierarchyObject>> holders;
        for (int i = 0; i < kSteps; ++i) {
            const auto step = DynamicCast<CTutorialObject>(
                hierarchy.NewObject("Step " + std::to_string(i), "CTutorialObject", root));
            // Hidden from the start, so that the IsShown check after the loop can tell whether an
            // update brought a step up.
            step->Hide();
            AddConditions(hierarchy, step, never);
            steps.push_back(step);
            // The reference is a bare object with the same two conditions under the same root, so
            // checking it costs the group's evaluation without the rest of a step's update.
            const auto holder = hierarchy.NewObject("Holder " + std::to_string(i), "CHierarchyObject", root);
            AddConditions(hierarchy, holder, never);
            holders.push_back(holder);
        }
        // This has to come before the first Update of the steps: with the flag still true their
        // conditions would be asking about a finished tutorial.
        never->tutorialFinished = false;
        // One untimed pass, so that work done only on a first update enters neither the times nor
        // the allocation count.
        for (const auto& step : steps)
            step->Update(kFrame);
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long ourAllocations = 0;
        int held = 0;
        // Named once, as the steps name their group: neither side makes the name a frame.
        const std::string groupName = "Activate Conditions";
        for (auto _ : state) {
            // Only the steps' updates lie between the two counter reads; what the holders allocate
            // is left out, as the count is read afresh on each pass.
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            for (const auto& step : steps)
                step->Update(kFrame);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ourAllocations += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            for (const auto& holder : holders)
                held += holder->CheckConditionGroup(groupName, 1) ? 1 : 0;
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        // Using the sum keeps the compiler from dropping the reference's checks as unused work.
        benchmark::DoNotOptimize(held);
        // The first step stands for all twenty, as they are built alike and ask about the same
        // object. If it shows, the conditions held and the timing was not that of waiting steps.
        if (steps.front()->IsShown())
            state.SkipWithError("a step showed");
        // Total seconds over frames, in microseconds: 0.002 s over 1000 frames gives 2.
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        // The frame count cancels out, so the totals are divided directly; above 1, a step's
        // update costs more than checking its group alone.
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(ourAllocations) / static_cast<double>(frames);
    }
}

void BM_OscillatingArrowRebuild(benchmark::State& state) {
    SPointerBenchWorld world;
    {
        CHierarchy& hierarchy = *world.hierarchy;
        const std::shared_ptr<CHierarchyObject> root = hierarchy.GetRoot();
        const auto anchor = DynamicCast<CWidget>(hierarchy.NewObject("Anchor", "CWidget", root));
        const auto target = DynamicCast<CWidget>(hierarchy.NewObject("Target", "CWidget", root));
        // The two ends lie 300 across and 200 down from each other, about 361 units, so the arrow
        // has a real length to span.
        anchor->SetPosition({100.0f, 100.0f});
        target->SetPosition({400.0f, 300.0f});
        const auto arrow = DynamicCast<CTutorialArrow>(hierarchy.NewObject("Arrow", "CTutorialArrow", root));
        arrow->anchor = anchor;
        arrow->target = target;
        arrow->texture = "tip_arrow.png";
        arrow->startUV = 0.25f;
        arrow->endUV = 0.75f;
        arrow->amplitude = 4.0f;
        arrow->frequency = 1.0f;
        // The bits are added to the word already there, so its other bits stay as they were.
        arrow->SetExtraWord(arrow->GetExtraWord() | CTutorialArrow::kWaverActive | 0x8000);
        // The notifications are sent by hand, once the values and the bits above are set and
        // before OnLoaded. The fields are looked up by name, so these strings must match the names
        // the class registers.
        arrow->OnNotification(arrow->GetClassTypeInfo()->FindField("Amplitude"));
        arrow->OnNotification(arrow->GetClassTypeInfo()->FindField("Waver Affected Fields.Y"));
        arrow->OnLoaded();
        // An untimed first update; the rebuild counter below leaves out one rebuild made before
        // the loop.
        arrow->Update(kFrame);
        // Fetched once outside the loop, so the reference interval holds the size look-up and not
        // the fetching of the renderer.
        IGfxRenderer* renderer = GetGfxRendererPointer();
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long ourAllocations = 0;
        int width = 0;
        int height = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            arrow->Update(kFrame);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ourAllocations += AllocationCount() - before;
            // The look-up is timed apart from the arrow's update, with the arrow's own texture
            // name, once a frame.
            start = std::chrono::steady_clock::now();
            if (renderer != nullptr)
                renderer->GetImageSize(arrow->texture, width, height);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        // Both results are used here, so the look-ups that wrote them can't be discarded.
        benchmark::DoNotOptimize(width + height);
        // Shows whether the arrow really was rebuilt on each timed frame: a count of 1001 after
        // 1000 frames gives 1. A lower figure means some updates did no rebuild, and the times
        // below then mix both kinds.
        state.counters["rebuilds_per_frame"] =
            static_cast<double>(arrow->GetRebuildCount() - 1) / static_cast<double>(frames);
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["uncached_lookup_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["rebuild_over_lookup"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(ourAllocations) / static_cast<double>(frames);
    }
}

// The unit applies to the library's own time column, which covers a whole pass with both sides and
// the clock reads; the separate costs are in the counters.
BENCHMARK(BM_WaitingTutorialSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OscillatingArrowRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
