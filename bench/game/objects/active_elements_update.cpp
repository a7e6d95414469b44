// The per-frame update of 200 active elements in one scene, every one hovered and its glow
// fading, against the same update of 200 plain panels showing the same picture, in the same
// run on the null renderer. Prints the ratio and the allocations per frame of the elements'
// update, which should be 0: the highlight reads its settings once per element and frame and
// reuses its overlay.
#include "engine/kyve.h"
#include "game/objects/active_element.h"
#include "game/objects/object_highlight_settings.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "widgets/panel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"

namespace Velto {
namespace {

constexpr int kObjects = 200;
constexpr float kFrame = 1.0f / 60.0f;

void BM_ActiveElementsUpdate(benchmark::State& state) {
    {
        SGameBenchWorld world;
        const std::shared_ptr<CHierarchy>& hierarchy = world.hierarchy;
        const std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
        const auto settings = DynamicCast<CObjectHighlightSettings>(
            hierarchy->NewObject("Highlight settings", "CObjectHighlightSettings", root));
        // Fades long enough that every element keeps fading through the run.
        settings->activeElement = SHighlightGroupSettings{true, 0.5f, 1.0e6f, 1.0e6f};
        std::vector<std::shared_ptr<CActiveElement>> elements;
        std::vector<std::shared_ptr<CPanel>> panels;
        for (int i = 0; i < kObjects; ++i) {
            auto element = DynamicCast<CActiveElement>(
                hierarchy->NewObject("Element " + std::to_string(i), "CActiveElement", root));
            element->SetTexture("chest.png");
            element->SetWidth(160.0f);
            element->SetHeight(100.0f);
            element->MouseEnter(nullptr, vec2{});
            elements.push_back(std::move(element));
            auto panel = DynamicCast<CPanel>(hierarchy->NewObject("Panel " + std::to_string(i), "CPanel", root));
            panel->SetTexture("chest.png");
            panel->SetWidth(160.0f);
            panel->SetHeight(100.0f);
            panels.push_back(std::move(panel));
        }
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long ourAllocations = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            for (const auto& element : elements)
                element->Update(kFrame);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ourAllocations += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            for (const auto& panel : panels)
                panel->Update(kFrame);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        benchmark::DoNotOptimize(elements.front()->GetHighlight().GetLevel());
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] =
            static_cast<double>(ourAllocations) / static_cast<double>(frames);
        elements.clear();
        panels.clear();
    }
}

BENCHMARK(BM_ActiveElementsUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
