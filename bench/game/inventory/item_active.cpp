// CItem::IsActive for 100 items with 50 loaded item boxes: the query the hint search makes for
// every item, each walking the box list. Half the items lie in the world (they walk the whole
// list), a quarter sit in the bar and a quarter in boxes. The reference, in the same run, is a
// plain loop over 50 weak pointers per item making the same comparison.
#include "engine/kyve.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"

#include <benchmark/benchmark.h>

#include "bench/game_classes_setup.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Velto {
namespace {

constexpr int kItems = 100;
constexpr int kBoxes = 50;

// What the plain loop compares: a live box, active, holding the item.
struct PlainBox {
    bool active = true;
    const void* held = nullptr;
};

bool PlainIsActive(const std::vector<std::weak_ptr<PlainBox>>& boxes, const void* item, int state) {
    if (state == CItem::kInBar || state == CItem::kCarried)
        return true;
    for (const auto& weak : boxes) {
        const std::shared_ptr<PlainBox> box = weak.lock();
        if (box && box->held == item && box->active)
            return true;
    }
    return false;
}

void BM_ItemIsActive(benchmark::State& state) {
    CKyve core(nullptr, false);
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
        std::vector<std::shared_ptr<CItem>> items;
        std::vector<std::shared_ptr<CItemBox>> boxes;
        for (int i = 0; i < kBoxes; ++i) {
            boxes.push_back(DynamicCast<CItemBox>(hierarchy->NewObject("Box " + std::to_string(i), "CItemBox", root)));
            boxes.back()->OnLoaded();
        }
        std::vector<std::shared_ptr<PlainBox>> plain(kBoxes);
        std::vector<std::weak_ptr<PlainBox>> plainList;
        for (auto& box : plain) {
            box = std::make_shared<PlainBox>();
            plainList.push_back(box);
        }
        std::vector<int> states;
        for (int i = 0; i < kItems; ++i) {
            auto item = DynamicCast<CItem>(hierarchy->NewObject("Item " + std::to_string(i), "CItem", root));
            // Items lying in the world are hidden, so only a box could make them active.
            item->Hide();
            if (i % 4 == 1)
                item->SetObjectState(CItem::kInBar);
            if (i % 4 == 3) {
                const int box = (i * 7) % kBoxes;
                boxes[static_cast<std::size_t>(box)]->insertedItem = item;
                plain[static_cast<std::size_t>(box)]->held = item.get();
            }
            states.push_back(item->GetObjectState());
            items.push_back(std::move(item));
        }
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long passes = 0;
        int active = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            for (const auto& item : items)
                active += item->IsActive() ? 1 : 0;
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            start = std::chrono::steady_clock::now();
            for (std::size_t i = 0; i < items.size(); ++i)
                active += PlainIsActive(plainList, items[i].get(), states[i]) ? 1 : 0;
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++passes;
        }
        benchmark::DoNotOptimize(active);
        state.counters["us_per_pass"] = oursSeconds / static_cast<double>(passes) * 1e6;
        state.counters["reference_us_per_pass"] = theirsSeconds / static_cast<double>(passes) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_ItemIsActive)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
