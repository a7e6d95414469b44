// The per-frame update of 200 item widgets in their slots, 100 of them flying back on curve
// flights (slow enough never to land during the run), against 200 plain widgets in the same
// run. Prints the ratio of the two and the item frame's heap allocations (0 expected).
#include "game/items2/item_v2_def.h"
#include "game/items2/item_v2_flight.h"
#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_owner.h"
#include "game/items2/item_v2_widget.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"
#include "widgets/widget.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/game_classes_setup.h"
#include "bench/allocation_count.h"

namespace Velto {
namespace {

// Times two scene updates side by side in each benchmark iteration, with the steady clock read
// separately around each. Both hierarchies are filled and run for a few frames before the loop, so
// building them stays out of the sums. The loop only accumulates seconds, allocations and a frame
// count, and the counters are derived from these afterwards. The library's own time per iteration
// covers both updates together, so only the counters tell them apart.
constexpr int kWidgets = 200;
constexpr int kFlying = 100;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// All instances come from one shared definition. The measured tree holds the slots as well as
// their widgets, so the item time includes both.
void MakeItems(CHierarchy& hierarchy) {
    const std::shared_ptr<CHierarchyObject> root = hierarchy.GetRoot();
    auto definition = DynamicCast<CItemV2Def>(hierarchy.NewObject("Key", "CItemV2Def", root));
    definition->itemName = "Key";
    for (int i = 0; i < kWidgets; ++i) {
        auto slot = DynamicCast<CItemV2Slot>(hierarchy.NewObject("Slot " + std::to_string(i), "CItemV2Slot", root));
        slot->SetWidth(64.0f);
        slot->SetHeight(64.0f);
        // Twenty slots to a row: i = 25 gives column 5, row 1, hence position (260, 90).
        slot->SetPosition({static_cast<float>(20 + (i % 20) * 48), static_cast<float>(20 + (i / 20) * 70)});
        slot->InsertItem(definition->NewInstance(), false);
        if (i < kFlying) {
            const std::shared_ptr<CItemV2Widget> widget = slot->GetWidget();
            widget->SetPosition({300.0f, 500.0f});
            widget->ReturnToOwner();
            // The flight is fetched after ReturnToOwner, and a null result just skips the
            // slowdown.
            if (const std::shared_ptr<CItemV2Animation> flight = widget->GetFlight())
                flight->SetProgressSpeed(1e-6f);
        }
    }
}

void MakePlain(CHierarchy& hierarchy) {
    const std::shared_ptr<CHierarchyObject> root = hierarchy.GetRoot();
    for (int i = 0; i < kWidgets; ++i) {
        auto widget = DynamicCast<CWidget>(hierarchy.NewObject("Widget " + std::to_string(i), "CWidget", root));
        widget->SetWidth(64.0f);
        widget->SetHeight(64.0f);
    }
}

void BM_ItemV2WidgetUpdate(benchmark::State& state) {
    SGameBenchWorld world;
    const std::shared_ptr<CHierarchy> plain = CreateHierarchy(false, false);
    MakeItems(*world.hierarchy);
    MakePlain(*plain);
    // These frames run before the counters start, so one-time work in the first updates is not
    // charged to the average.
    for (int frame = 0; frame < 3; ++frame) {
        world.hierarchy->Update(kFrameSeconds);
        plain->Update(kFrameSeconds);
    }
    double itemSeconds = 0.0;
    double plainSeconds = 0.0;
    long long frames = 0;
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        auto start = std::chrono::steady_clock::now();
        world.hierarchy->Update(kFrameSeconds);
        itemSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Taken before the plain update runs, so allocations made there are not counted.
        allocated += AllocationCount() - before;
        start = std::chrono::steady_clock::now();
        plain->Update(kFrameSeconds);
        plainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    // Seconds to microseconds per frame: 0.03 s over 100 frames gives 300.
    state.counters["item_us_per_frame"] = itemSeconds / static_cast<double>(frames) * 1e6;
    state.counters["plain_us_per_frame"] = plainSeconds / static_cast<double>(frames) * 1e6;
    // Both sums cover the same frames, so their quotient needs no division by the count.
    state.counters["ratio_items_to_plain"] = plainSeconds > 0.0 ? itemSeconds / plainSeconds : 0.0;
    state.counters["allocations_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
    plain->Clear();
}
BENCHMARK(BM_ItemV2WidgetUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
