// The travel map's two per-frame costs on the null renderer. The paced hint checks: 30 frames
// of a map at hint rate 1 whose 30 pending locations each ask the hint service about a scene of
// 300 game objects (the service walks them), against the same 30 questions spread over the
// frames by a plain counter. The hover update of 100 locations whose highlight fades in and
// out, against the plain update of 100 panels of the same size. Prints the ratios and the
// allocations per frame of the hover update, which should be 0.
#include "game/hud/game_map.h"
#include "game/hud/game_map_location.h"
#include "game/objects/game_object.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/hierarchy_root.h"
#include "reflection/rtti_cast.h"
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

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLocations = 30;
constexpr int kSceneObjects = 300;
constexpr int kHoverLocations = 100;

// Answers by walking every game object of the scene, as a search visits them.
class WalkingHintService final : public IHintService {
public:
    void CancelHint() override {}
    void ShowHintAtPoints(const std::vector<vec2>&, const vec2&) override {}
    bool HasHintIn(const std::shared_ptr<CHierarchy>& hierarchy) override {
        if (!hierarchy)
            return false;
        const auto objects = hierarchy->CollectObjectsOfClass(CGameObject::StaticClassInfo());
        std::size_t enabled = 0;
        for (const std::shared_ptr<CHierarchyObject>& object : objects->GetObjects())
            enabled += object->IsEnabled() ? 1 : 0;
        walked += enabled;
        return enabled % 2 == 1;
    }
    std::size_t walked = 0;
};

void BM_MapHintPacing(benchmark::State& state) {
    {
        SGameBenchWorld world;
        WalkingHintService hints;
        SetHintService(&hints);
        const std::shared_ptr<CHierarchyObject> root = world.hierarchy->GetRoot();
        const auto map = DynamicCast<CGameMap>(world.hierarchy->NewObject("Map", "CGameMap", root));
        std::vector<std::shared_ptr<CHierarchy>> scenes;
        for (int index = 0; index < kLocations; ++index) {
            const std::shared_ptr<CHierarchy> scene = CreateHierarchy(false, false);
            for (int object = 0; object < kSceneObjects; ++object)
                scene->NewObject("Object " + std::to_string(object), "CGameObject", scene->GetRoot());
            const auto location = DynamicCast<CGameMapLocation>(
                world.hierarchy->NewObject("Location " + std::to_string(index), "CGameMapLocation", map));
            location->locationRoot = DynamicCast<CHierarchyRoot>(scene->GetRoot());
            scenes.push_back(scene);
        }
        map->OnLoaded();
        CGameMap::SetHintPerFrame(1.0f);
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        for (auto _ : state) {
            map->MarkLocationsForHintCheck();
            auto start = std::chrono::steady_clock::now();
            for (int frame = 0; frame < kLocations; ++frame)
                map->Update(kFrame);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The reference: the same questions, one a frame by a counter.
            start = std::chrono::steady_clock::now();
            bool any = false;
            for (int counter = 0; counter < kLocations; ++counter)
                any = hints.HasHintIn(scenes[static_cast<std::size_t>(counter)]) || any;
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(any);
        }
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["objects_walked"] = static_cast<double>(hints.walked);
        SetHintService(nullptr);
        for (const std::shared_ptr<CHierarchy>& scene : scenes)
            scene->Clear();
        world.hierarchy->Clear();
    }
}

void BM_MapHoverUpdate(benchmark::State& state) {
    {
        SGameBenchWorld world;
        const std::shared_ptr<CHierarchyObject> root = world.hierarchy->GetRoot();
        const auto map = DynamicCast<CGameMap>(world.hierarchy->NewObject("Map", "CGameMap", root));
        map->mouseOverFadeTime_ = 0.5f;
        std::vector<std::shared_ptr<CGameMapLocation>> locations;
        std::vector<std::shared_ptr<CPanel>> panels;
        for (int index = 0; index < kHoverLocations; ++index) {
            auto location = DynamicCast<CGameMapLocation>(
                world.hierarchy->NewObject("Location " + std::to_string(index), "CGameMapLocation", map));
            auto panel = DynamicCast<CPanel>(world.hierarchy->NewObject("Panel " + std::to_string(index), "CPanel", root));
            for (CPanel* each : {static_cast<CPanel*>(location.get()), panel.get()}) {
                each->SetWidth(80.0f);
                each->SetHeight(60.0f);
            }
            location->MarkVisited();
            locations.push_back(std::move(location));
            panels.push_back(std::move(panel));
        }
        map->OnLoaded();
        for (const auto& location : locations) {
            location->OnLoaded();
            location->Zoom(false);
        }
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long ourAllocations = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            for (const auto& location : locations)
                location->Update(kFrame);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ourAllocations += AllocationCount() - before;
            // Back and forth, so the fade always runs; the pointer's moves are not the update.
            for (const auto& location : locations) {
                if (location->GetHoverProgress() >= 1.0f)
                    location->Unzoom();
                else if (location->GetHoverProgress() <= 0.0f)
                    location->Zoom(false);
            }
            start = std::chrono::steady_clock::now();
            for (const auto& panel : panels)
                panel->Update(kFrame);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(ourAllocations) / static_cast<double>(frames);
        locations.clear();
        panels.clear();
        world.hierarchy->Clear();
    }
}

BENCHMARK(BM_MapHintPacing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapHoverUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
