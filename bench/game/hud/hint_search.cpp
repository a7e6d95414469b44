// The hint search in projects built in code, on the null renderer:
// - HasHintIn (a silent search in probe mode) on one scene of 300 game objects, 30 items in
//   the bar and 20 hooks, with nothing to find, so every try runs: each object with each
//   item, each object's use, each hook with each item. The goal beside the figure: one such
//   query well under a frame (2 ms).
// - FindHint over 40 loaded scenes joined as a tree by location switchers (and back), the one
//   useful object four switchers away, discovered last of its depth.
// The reference, in the same run, walks the same objects through the hierarchy's own interface
// (the engine's libraries, which this program's optimiser cannot see into): for each try it
// reads the item's state and scans the object's children for an enabled member of the
// event's group (OnUseItem_ for an item, OnUse_ for a use), and for FindHint a plain
// breadth-first walk over the scene graph (adjacency lists, a visited list) does the use scan
// over each scene it reaches. Each reference's answer is checked, and so is that it changes
// when the input holds what it looks for.
// Also prints the allocations per search after the first one; VELTO_ALLOCATION_SITES=1 names
// their call stacks.
#include "engine/kyve.h"
#include "game/hud/pa_hint_logic.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/objects/active_element.h"
#include "game/objects/game_services.h"
#include "game/objects/hint_logic_object_hook.h"
#include "game/project/project.h"
#include "game/project/project_game_content.h"
#include "game/project/project_nodes.h"
#include "game/zoom/scene_switchers.h"
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scripting/action_probe.h"
#include "scripting/item_actions.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"

namespace Velto {
namespace {

constexpr int kSceneObjects = 300;
constexpr int kBarItems = 30;
constexpr int kHooks = 20;
constexpr int kScenes = 40;
constexpr int kObjectsPerScene = 10;
// In the tree i -> 2i+1, 2i+2, scene 30 is four switchers from scene 0, the last of its depth.
constexpr int kTargetScene = 30;

bool SitesWanted() { return std::getenv("VELTO_ALLOCATION_SITES") != nullptr; }

// Whether the object holds an enabled member of the event group named by the prefix.
bool HoldsEventMember(const CHierarchyObject& object, const std::string& prefix) {
    for (const CHierarchyObject* child : object.GetChildren()) {
        if (child == nullptr || !child->IsEnabled())
            continue;
        const std::string name = child->GetName();
        if (name.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

const std::string kItemEvent = "OnUseItem_";
const std::string kUseEvent = "OnUse_";

// The reference's HasHintIn: every object with every offered item, each element's use.
bool PlainHasHint(const std::vector<CHierarchyObject*>& objects, std::size_t elements, const std::vector<CItem*>& items) {
    for (std::size_t o = 0; o < objects.size(); ++o) {
        const CHierarchyObject& object = *objects[o];
        for (const CItem* item : items)
            if ((!item->IsCollectable() || item->GetObjectState() == CItem::kInBar) && HoldsEventMember(object, kItemEvent))
                return true;
        if (o < elements && HoldsEventMember(object, kUseEvent))
            return true;
    }
    return false;
}

// A bar of items in a hierarchy of its own.
struct SBar {
    std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
    std::shared_ptr<CInventory> inventory;

    explicit SBar(int items) {
        inventory = DynamicCast<CInventory>(hierarchy->NewObject("Inventory", "CInventory", nullptr));
        for (int i = 0; i < items; ++i) {
            const auto item = DynamicCast<CItem>(hierarchy->NewObject("Item " + std::to_string(i), "CItem", nullptr));
            const auto slot = DynamicCast<CInventorySlot>(
                hierarchy->NewObject("Slot " + std::to_string(i), "CInventorySlot", inventory));
            slot->PutItem(item);
        }
    }
    ~SBar() { hierarchy->Clear(); }
};

void BM_HasHintIn(benchmark::State& state) {
    {
        SGameBenchWorld world;
        SBar bar(kBarItems);
        const std::shared_ptr<CHierarchyObject> root = world.hierarchy->GetRoot();
        for (int i = 0; i < kSceneObjects; ++i)
            world.hierarchy->NewObject("Element " + std::to_string(i), "CActiveElement", root);
        for (int i = 0; i < kHooks; ++i)
            world.hierarchy->NewObject("Hook " + std::to_string(i), "CHintLogicObjectHook", root);
        // The reference's lists: the scene's elements, then its hooks, and the bar's items.
        std::vector<CHierarchyObject*> plain;
        for (CHierarchyObject* child : root->GetChildren())
            if (child->GetName().rfind("Element ", 0) == 0)
                plain.push_back(child);
        for (CHierarchyObject* child : root->GetChildren())
            if (child->GetName().rfind("Hook ", 0) == 0)
                plain.push_back(child);
        std::vector<CItem*> plainItems;
        for (const std::shared_ptr<CItem>& item : bar.inventory->GetItems())
            plainItems.push_back(item.get());
        if (plain.size() != static_cast<std::size_t>(kSceneObjects + kHooks) || plainItems.size() != kBarItems) {
            state.SkipWithError("the reference's lists do not match the scene");
            return;
        }

        CPAHintLogic logic;
        HintPath path;
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long searches = 0;
        long long allocations = 0;
        bool found = false;
        bool referenceFound = false;
        const bool sites = SitesWanted();
        for (auto _ : state) {
            if (sites && searches == 1)
                StartAllocationSites();
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            logic.SetProbeMode(true);
            found = logic.FindHint(root, false, path, false) || found;
            logic.SetProbeMode(false);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (searches > 0)
                allocations += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            const bool any = PlainHasHint(plain, kSceneObjects, plainItems);
            benchmark::DoNotOptimize(any);
            referenceFound = referenceFound || any;
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++searches;
        }
        if (sites)
            PrintAllocationSites("HasHintIn");
        // The reference must answer from its input: an item action on the last element is found.
        const auto action = world.hierarchy->NewObject("OnUseItem_Give", "CAddItemAction",
                                                       plain[static_cast<std::size_t>(kSceneObjects - 1)]->GetSelf());
        const bool referenceSeesAction = action && PlainHasHint(plain, kSceneObjects, plainItems);
        if (found || referenceFound)
            state.SkipWithError("the scene was to hold no hint");
        else if (!referenceSeesAction)
            state.SkipWithError("the reference did not find an item action");
        state.counters["us_per_search"] = oursSeconds / static_cast<double>(searches) * 1e6;
        state.counters["goal_us_per_search"] = 2000.0;
        state.counters["reference_us_per_search"] = theirsSeconds / static_cast<double>(searches) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        if (searches > 1)
            state.counters["allocations_per_search"] =
                static_cast<double>(allocations) / static_cast<double>(searches - 1);
    }
}

void BM_FindHintFourSwitchersAway(benchmark::State& state) {
    {
        SGameBenchWorld world;
        SBar bar(0);
        const std::shared_ptr<CHierarchy> projectHierarchy = CreateHierarchy(false, false);
        const auto project = DynamicCast<CProject>(projectHierarchy->NewObject("project", "CProject", nullptr));
        const auto content =
            DynamicCast<CProject_GameContent>(projectHierarchy->NewObject("Main game", "CProject_GameContent", project));
        std::vector<std::shared_ptr<CProject_Hierarchy>> nodes;
        for (int i = 0; i < kScenes; ++i) {
            const auto node = DynamicCast<CProject_Hierarchy>(
                projectHierarchy->NewObject("Location " + std::to_string(i), "CProject_Location", content));
            node->FindProperty("Filename", "")->SetString("location" + std::to_string(i) + ".scene");
            nodes.push_back(node);
        }
        content->PrepareContentRegistry();
        std::vector<std::shared_ptr<CHierarchy>> scenes;
        for (int i = 0; i < kScenes; ++i) {
            scenes.push_back(i == 0 ? world.hierarchy : CreateHierarchy(false, false));
            scenes.back()->SetOwner(project);
            content->SetEntryHierarchy(*nodes[static_cast<std::size_t>(i)], scenes.back());
        }
        // The prize the useful object would give.
        const auto prize = bar.hierarchy->NewObject("Prize", "CItem", nullptr);
        std::vector<std::vector<int>> links(kScenes);
        std::vector<const CHierarchyObject*> plain(kScenes);
        for (int i = 0; i < kScenes; ++i) {
            const std::shared_ptr<CHierarchy>& scene = scenes[static_cast<std::size_t>(i)];
            const std::shared_ptr<CHierarchyObject> root = scene->GetRoot();
            for (int o = 0; o < kObjectsPerScene; ++o) {
                const bool useful = i == kTargetScene && o == kObjectsPerScene - 1;
                const auto element = scene->NewObject("Element " + std::to_string(o), "CActiveElement", root);
                if (useful) {
                    const auto give = DynamicCast<CAddItemAction>(scene->NewObject("OnUse_Give", "CAddItemAction", element));
                    give->target = std::static_pointer_cast<CRttiClass>(prize);
                }
            }
            plain[static_cast<std::size_t>(i)] = root.get();
            const auto link = [&](int to, const char* className) {
                const auto switcher = DynamicCast<CHierarchySwitcher>(
                    scene->NewObject("To " + std::to_string(to), className, root));
                switcher->SetTarget(nodes[static_cast<std::size_t>(to)]);
                links[static_cast<std::size_t>(i)].push_back(to);
            };
            if (i > 0)
                link((i - 1) / 2, "CBackSwitcher");
            for (const int child : {2 * i + 1, 2 * i + 2})
                if (child < kScenes)
                    link(child, "CLocationSwitcher");
        }

        CPAHintLogic logic;
        HintPath path;
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long searches = 0;
        long long allocations = 0;
        bool allFound = true;
        bool referenceRight = true;
        const bool sites = SitesWanted();
        std::vector<int> queue;
        std::vector<bool> visited(kScenes);
        for (auto _ : state) {
            if (sites && searches == 1)
                StartAllocationSites();
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            path.clear();
            allFound = logic.FindHint(world.hierarchy->GetRoot(), true, path, false) && path.size() == 2 && allFound;
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (searches > 0)
                allocations += AllocationCount() - before;

            start = std::chrono::steady_clock::now();
            queue.assign(1, 0);
            visited.assign(kScenes, false);
            visited[0] = true;
            int foundScene = -1;
            for (std::size_t position = 0; position < queue.size() && foundScene < 0; ++position) {
                for (const int next : links[static_cast<std::size_t>(queue[position])]) {
                    if (visited[static_cast<std::size_t>(next)])
                        continue;
                    visited[static_cast<std::size_t>(next)] = true;
                    for (const CHierarchyObject* object : plain[static_cast<std::size_t>(next)]->GetChildren())
                        if (object != nullptr && object->IsEnabled() && HoldsEventMember(*object, kUseEvent))
                            foundScene = next;
                    if (foundScene >= 0)
                        break;
                    queue.push_back(next);
                }
            }
            benchmark::DoNotOptimize(foundScene);
            referenceRight = referenceRight && foundScene == kTargetScene;
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++searches;
        }
        if (sites)
            PrintAllocationSites("FindHint");
        if (!allFound)
            state.SkipWithError("the far object was not found");
        else if (!referenceRight)
            state.SkipWithError("the reference did not find the far object's scene");
        state.counters["us_per_search"] = oursSeconds / static_cast<double>(searches) * 1e6;
        state.counters["reference_us_per_search"] = theirsSeconds / static_cast<double>(searches) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        if (searches > 1)
            state.counters["allocations_per_search"] =
                static_cast<double>(allocations) / static_cast<double>(searches - 1);
        for (std::size_t i = 1; i < scenes.size(); ++i)
            scenes[i]->Clear();
        projectHierarchy->Clear();
    }
}

BENCHMARK(BM_HasHintIn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindHintFourSwitchersAway)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
