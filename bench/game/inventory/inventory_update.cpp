// The inventory bar's update pass with 30 slots (half of them holding an item): at rest,
// while the strip scrolls one slot after another, and while the bar opens and closes with a
// scenario behaviour of four colour tracks. No plain program does the bar's work, so each
// case prints what it costs: microseconds per frame and nanoseconds per slot, and the heap
// allocations per frame (0 expected).
#include "engine/kyve.h"
#include "game/inventory/inv_open_behavior.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/key.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "support/gfx_doubles.h"
#include "widgets/panel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/game_classes_setup.h"
#include "bench/allocation_count.h"

namespace Velto {
namespace {

constexpr int kSlots = 30;
constexpr float kFrameSeconds = 1.0f / 60.0f;

enum Case : int { kAtRest = 0, kScrolling = 1, kOpening = 2 };

bool SetProperty(const std::shared_ptr<CHierarchyObject>& object, const char* name,
                 const std::function<bool(IProperty&)>& set) {
    const std::shared_ptr<IProperty> property = object->FindProperty(name, "");
    return property && set(*property);
}

// The bar, its slots panel and 30 slots of 64 units, 80 apart, the panel showing six.
struct Strip {
    std::shared_ptr<CHierarchyObject> bar;
    std::shared_ptr<CPanel> panel;
};

Strip MakeStrip(CHierarchy& hierarchy) {
    const std::shared_ptr<CHierarchyObject> root = hierarchy.GetRoot();
    Strip strip;
    strip.bar = hierarchy.NewObject("Inventory", "CInventory", root);
    strip.panel = DynamicCast<CPanel>(hierarchy.NewObject("Slots", "CPanel", strip.bar));
    strip.panel->SetWidth(480.0f);
    strip.panel->SetHeight(80.0f);
    SetProperty(strip.bar, "Slots panel", [&](IProperty& p) { return p.SetGuid(strip.panel->GetGuid()); });
    for (int i = 0; i < kSlots; ++i) {
        auto slot = DynamicCast<CPanel>(
            hierarchy.NewObject("Slot " + std::to_string(i), "CInventorySlot", strip.panel));
        slot->SetWidth(64.0f);
        slot->SetHeight(64.0f);
        slot->SetPivot({32.0f, 32.0f});
        slot->SetPosition({40.0f + 80.0f * static_cast<float>(i), 40.0f});
        slot->OnEnter();
        if (i % 2 == 0) {
            auto item = DynamicCast<CItem>(hierarchy.NewObject("Item " + std::to_string(i), "CItem", root));
            DynamicCast<CInventorySlot>(slot)->PutItem(item);
        }
    }
    return strip;
}

// A scenario of four colour tracks over the bar and three slots, scrubbed by the bar's opening.
void AddScenarioBehaviour(CHierarchy& hierarchy, const Strip& strip) {
    const auto scenario = DynamicCast<CScenario>(hierarchy.NewObject("Effect", "CScenario", hierarchy.GetRoot()));
    for (int t = 0; t < 4; ++t) {
        const std::shared_ptr<CHierarchyObject> target = t == 0 ? strip.bar : strip.panel->GetChild(static_cast<std::size_t>(t));
        const auto track = hierarchy.NewObject("Track " + std::to_string(t), "CTrack", scenario);
        SetProperty(track, "Object", [&](IProperty& p) { return p.SetGuid(target->GetGuid()); });
        SetProperty(track, "Property", [](IProperty& p) { return p.SetString("Color"); });
        for (const float time : {0.0f, 0.5f}) {
            const auto key = DynamicCast<CKey>(hierarchy.NewObject("Key", "CKeyColor", track));
            key->SetTimeOffset(time);
            SetProperty(key, "Color", [&](IProperty& p) { return p.SetColor({1.0f, 1.0f, 1.0f, time * 2.0f}); });
        }
    }
    scenario->ComputeDuration();
    const auto behavior = DynamicCast<CInvOpenBehaviorScenario>(
        hierarchy.NewObject("Open Behavior_Effect", "CInvOpenBehaviorScenario", strip.bar));
    behavior->scenario = scenario;
    strip.bar->OnLoaded();
}

// Starts the next motion of the case when the last one has ended; outside the timing.
void Drive(Case kind, const Strip& strip) {
    const auto bar = DynamicCast<CInventory>(strip.bar);
    if (!bar)
        return;
    if (kind == kScrolling && !bar->IsAnySlotMoving()) {
        if (bar->CanSlideForward())
            bar->SlideForward();
        else
            bar->MoveSlotsRight(0, kSlots - 1, kSlots - 6);
    } else if (kind == kOpening && !bar->IsOpenAnimating()) {
        if (bar->GetOpenProgress() >= 1.0f)
            bar->Close();
        else
            bar->Open();
    }
}

void BM_InventoryUpdate(benchmark::State& state) {
    const Case kind = static_cast<Case>(state.range(0));
    CKyve core(nullptr, false);
    SetEngineCore(&core);
    auto renderer = std::make_shared<Test::RecordingGfxRenderer>();
    SetGfxRenderer(renderer);
    RegisterClassesUpToGame();
    {
        const std::shared_ptr<CHierarchy> ours = CreateHierarchy(false, false);
        const Strip bar = MakeStrip(*ours);
        if (kind == kOpening)
            AddScenarioBehaviour(*ours, bar);
        // Warm: the first frames sort the strip and settle visibility.
        for (int frame = 0; frame < 3; ++frame)
            ours->Update(kFrameSeconds);
        double oursSeconds = 0.0;
        long long frames = 0;
        long long allocated = 0;
        for (auto _ : state) {
            state.PauseTiming();
            Drive(kind, bar);
            state.ResumeTiming();
            const long long before = AllocationCount();
            const auto start = std::chrono::steady_clock::now();
            ours->Update(kFrameSeconds);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocated += AllocationCount() - before;
            ++frames;
        }
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["ns_per_slot"] = oursSeconds / static_cast<double>(frames) / kSlots * 1e9;
        state.counters["allocations_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
        ours->Clear();
    }
    SetGfxRenderer(nullptr);
    SetEngineCore(nullptr);
}
BENCHMARK(BM_InventoryUpdate)->ArgName("case")->Arg(kAtRest)->Arg(kScrolling)->Arg(kOpening)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
