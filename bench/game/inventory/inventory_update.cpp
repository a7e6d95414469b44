// The inventory bar's update pass with 30 slots (half of them holding an item): at rest,
// while the strip scrolls one slot after another, and while the bar opens and closes with a
// scenario behaviour of four colour tracks. The reference, in the same run, is a plain loop
// over flat arrays doing the same work: the slots kept in order, each moving slot stepped at
// the bar's speed, its enabled and shown state and its picture's from the view, the slide
// buttons, the items' pass, and while the bar opens its progress and four colour tracks of
// two keys scrubbed onto their targets. Its result is checked: the slots moved, the bar opened.
// The pictures and texts stand still, as a slot's are in the game. Each side's frame is timed
// on its own, less what an empty interval between two clock reads measures.
// Also prints microseconds per frame and nanoseconds per slot, and the heap allocations per
// frame (0 expected).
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

#include <algorithm>
#include <chrono>
#include <cmath>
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


// The plain bar: the same slots, items and tracks as flat arrays.
struct SPlainBar {
    struct Slot {
        float x = 0.0f;
        float target = 0.0f;
        float speed = 0.0f;
        bool moving = false;
        bool enabled = true;
        bool visible = true;
        bool holdsItem = false;
        bool pictureShown = false;
    };
    struct Track {
        float keyTimes[2] = {0.0f, 0.5f};
        color keys[2] = {{1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
        color* target = nullptr;
    };
    std::vector<Slot> slots;
    std::vector<bool> itemsShown;
    std::vector<color> colours;
    std::vector<Track> tracks;
    float viewWidth = 480.0f;
    float slotDistance = 80.0f;
    float slideSpeed = 100.0f;
    float openSpeed = 1.0f;
    float progress = 0.0f;
    float velocity = 0.0f;
    float duration = 0.5f;
    bool animating = false;
    bool canForward = false;
    bool canBackward = false;

    SPlainBar(float slide, float open, bool withTracks) : slideSpeed(slide), openSpeed(open) {
        for (int i = 0; i < kSlots; ++i) {
            Slot slot;
            slot.x = 40.0f + 80.0f * static_cast<float>(i);
            slot.target = slot.x;
            slot.holdsItem = i % 2 == 0;
            slots.push_back(slot);
            if (slot.holdsItem)
                itemsShown.push_back(true);
        }
        colours.assign(4, color{1.0f, 1.0f, 1.0f, 1.0f});
        if (withTracks)
            for (int t = 0; t < 4; ++t) {
                Track track;
                track.target = &colours[static_cast<std::size_t>(t)];
                tracks.push_back(track);
            }
    }
    bool AnyMoving() const {
        return std::any_of(slots.begin(), slots.end(), [](const Slot& slot) { return slot.moving; });
    }
    void MoveAll(float by, int steps) {
        for (Slot& slot : slots) {
            slot.target = (slot.moving ? slot.target : slot.x) + by;
            slot.speed = static_cast<float>(steps) * slideSpeed;
            slot.moving = true;
        }
    }
    // The same motions as Drive starts on the bar.
    void Drive(Case kind) {
        if (kind == kScrolling && !AnyMoving()) {
            if (canForward)
                MoveAll(-slotDistance, 1);
            else
                MoveAll(slotDistance * static_cast<float>(kSlots - 6), kSlots - 6);
        } else if (kind == kOpening && !animating) {
            velocity = progress >= 1.0f ? -openSpeed : openSpeed;
            animating = true;
        }
    }
    void Update(float seconds) {
        // Kept in order of place.
        if (!std::is_sorted(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.x < b.x; }))
            std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.x < b.x; });
        canForward = !slots.empty() && slots.back().x > viewWidth;
        canBackward = !slots.empty() && slots.front().x < 0.0f;
        bool anyMoving = false;
        for (Slot& slot : slots) {
            if (slot.moving) {
                const float left = slot.target - slot.x;
                const float step = slot.speed * seconds;
                if (std::fabs(left) <= step) {
                    slot.x = slot.target;
                    slot.moving = false;
                } else {
                    slot.x += left > 0.0f ? step : -step;
                }
            }
            anyMoving = anyMoving || slot.moving;
            slot.enabled = !slot.moving;
        }
        for (Slot& slot : slots) {
            slot.visible = anyMoving || (slot.x >= 0.0f && slot.x <= viewWidth);
            slot.pictureShown = slot.visible && slot.holdsItem;
        }
        for (std::size_t i = 0; i < itemsShown.size(); ++i)
            itemsShown[i] = itemsShown[i] && !slots.empty();
        if (!animating)
            return;
        progress += velocity * seconds;
        animating = velocity > 0.0f ? progress < 1.0f : progress > 0.0f;
        const float time = duration * std::clamp(progress, 0.0f, 1.0f);
        for (const Track& track : tracks) {
            const float span = track.keyTimes[1] - track.keyTimes[0];
            const float f = span > 0.0f ? std::clamp((time - track.keyTimes[0]) / span, 0.0f, 1.0f) : 1.0f;
            const color& a = track.keys[0];
            const color& b = track.keys[1];
            *track.target = color{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
        }
    }
};

// What one interval between two clock reads measures with nothing in it, the least of many.
double EmptyIntervalSeconds() {
    double least = 1.0;
    for (int i = 0; i < 2000; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const auto end = std::chrono::steady_clock::now();
        least = std::min(least, std::chrono::duration<double>(end - start).count());
    }
    return least;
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
        // Still pictures and texts, as the slots' are in the game: their owners may pass them by.
        for (const auto& made : renderer->made)
            if (const auto object = made.lock())
                object->standsStill = true;
        // Warm: the first frames sort the strip and settle visibility.
        for (int frame = 0; frame < 3; ++frame)
            ours->Update(kFrameSeconds);
        const auto inventory = DynamicCast<CInventory>(bar.bar);
        if (!inventory) {
            state.SkipWithError("the bar was not made");
            return;
        }
        SPlainBar plain(inventory->GetSlideSpeed(), inventory->GetOpenSpeed(), kind == kOpening);
        for (int frame = 0; frame < 3; ++frame)
            plain.Update(kFrameSeconds);
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long allocated = 0;
        // A frame of either side is short beside two clock reads: what an empty interval
        // measures is taken off both.
        const double clockSeconds = EmptyIntervalSeconds();
        for (auto _ : state) {
            // Outside both intervals; not paused, as the pause's own clock reads would
            // outweigh the frame.
            Drive(kind, bar);
            plain.Drive(kind);
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            ours->Update(kFrameSeconds);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocated += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            plain.Update(kFrameSeconds);
            benchmark::DoNotOptimize(plain.slots.data());
            benchmark::ClobberMemory();
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        oursSeconds = std::max(oursSeconds - clockSeconds * static_cast<double>(frames), 1e-12);
        theirsSeconds = std::max(theirsSeconds - clockSeconds * static_cast<double>(frames), 1e-12);
        // The reference did the bar's work: its slots moved as the bar's did, or stayed put.
        if (kind == kScrolling) {
            if (frames > 200 && plain.slots.front().x == 40.0f && !plain.AnyMoving())
                state.SkipWithError("the reference's slots never moved");
        } else if (kind == kOpening) {
            if (frames > 200 && plain.progress == 0.0f)
                state.SkipWithError("the reference's bar never opened");
        } else if (plain.AnyMoving() || plain.slots.front().x != 40.0f || !plain.slots.front().pictureShown) {
            state.SkipWithError("the reference's bar at rest changed");
        }
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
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
