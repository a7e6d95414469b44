// The HUD's per-frame cursor-text layout, its label shown beside a pointer that moves every
// frame (and across the right half, where the text flips), against the plain update of a label
// of the same size in the same run on the null renderer. Prints the ratio and the allocations
// per frame of the HUD's update, which should be 0.
#include "game/hud/hud.h"
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "widgets/label.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/allocation_count.h"
#include "bench/pointer_bench_world.h"

namespace Velto {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_CursorTextLayout(benchmark::State& state) {
    SPointerBenchWorld world;
    {
        const std::shared_ptr<Test::FakeInput>& input = world.input;
        const std::shared_ptr<CHierarchy>& hierarchy = world.hierarchy;
        const std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
        const auto hud = DynamicCast<CHUD>(hierarchy->NewObject("HUD", "CHUD", root));
        const auto label = DynamicCast<CLabel>(hierarchy->NewObject("Cursor text", "CLabel", hud));
        hud->FindProperty("Cursor context label", "")->SetGuid(label->GetGuid());
        const auto plain = DynamicCast<CLabel>(hierarchy->NewObject("Plain", "CLabel", root));
        for (const auto& each : {label, plain}) {
            each->SetWidth(120.0f);
            each->SetHeight(20.0f);
        }
        plain->SetText("ITEM_COIN");
        input->pointer = {100.0f, 300.0f};
        hud->ShowCursorText("ITEM_COIN", color{1.0f, 1.0f, 1.0f, 1.0f}, std::string());
        // The first frame of each makes what later frames reuse.
        hud->Update(kFrame);
        plain->Update(kFrame);
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long ourAllocations = 0;
        for (auto _ : state) {
            input->pointer.x = static_cast<float>(frames % 1024);
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            hud->Update(kFrame);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ourAllocations += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            plain->Update(kFrame);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        benchmark::DoNotOptimize(label->GetPositionAbsolute());
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(ourAllocations) / static_cast<double>(frames);
    }
}

BENCHMARK(BM_CursorTextLayout)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
