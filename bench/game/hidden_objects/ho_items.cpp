// Hidden-object items in a hierarchy built in code, on the null engine core:
// - GetOwnedItems of one game over a 5,000-object hierarchy holding 150 of its items, against
//   CollectObjectsOfClass of the same tree in the same run (the collection it filters).
// - Pointer moves over 150 items with hit maps (the margin towards the minimal item size, the
//   map sampled over the widened area), against the same moves over 150 plain panels at the
//   same places; both through the hierarchy's input-target search. Also prints the heap
//   allocations per move (0 expected).
#include "core/kyve_interface.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/objects/game_classes.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/file_path.h"
#include "io/file_system.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/hitmap_image.h"
#include "scene/scene_classes.h"
#include "scripting/scripting_classes.h"
#include "tests/support/fake_config.h"
#include "tests/support/null_engine_core.h"
#include "widgets/panel.h"
#include "widgets/widgets_classes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/disc_bitmap.h"

namespace Velto {
namespace {

constexpr int kObjects = 5000;
constexpr int kItems = 150;
constexpr int kMoves = 2000;


// A program folder of the run's own with the disc, a file system over it, and the classes up
// to the game's; all gone at the end of scope.
class World {
public:
    World() {
        root_ = std::filesystem::temp_directory_path() / ("velto-ho-bench-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(root_ / "program" / "Game");
        std::filesystem::create_directories(root_ / "data");
        std::ofstream(root_ / "program" / "Game" / "disc_hitmap.bmp", std::ios::binary) << DiscBitmap();
        previous_ = GetFileRoots();
        SetFileRoots({(root_ / "program").string() + "/", (root_ / "data").string() + "/"});
        auto config = std::make_shared<Test::FakeConfig>();
        config->values["FileSystem.RootPaths"] = "Game";
        config->values["FileSystem.AutoRefreshMap"] = "0";
        SFileSystemServices services;
        services.config = config;
        services.systemLanguages = [](std::vector<std::string>& out) { out = {"en"}; };
        auto files = std::make_shared<CFileSystem>(std::move(services));
        files->Init(false, false);
        core_.fileSystem = files;
        SetEngineCore(&core_);
        RegisterHierarchyClasses();
        RegisterSceneClasses();
        RegisterWidgetsClasses();
        RegisterScriptingClasses();
        RegisterGameClasses();
        InitAllTypes();
    }
    ~World() {
        DestroyHitmapCache();
        SetEngineCore(nullptr);
        SetFileRoots(previous_);
        std::filesystem::remove_all(root_);
    }

private:
    Test::NullEngineCore core_;
    std::filesystem::path root_;
    FileRoots previous_;
};

void BM_OwnedItemsOf5000Objects(benchmark::State& state) {
    World world;
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const auto instance = DynamicCast<CHOInstance>(hierarchy->NewObject("Game", "CHOInstance", nullptr));
        std::mt19937 random(7);
        std::vector<std::shared_ptr<CHierarchyObject>> parents{hierarchy->GetRoot()};
        int items = 0;
        for (int index = 0; index < kObjects; ++index) {
            const std::shared_ptr<CHierarchyObject>& parent = parents[random() % parents.size()];
            // Every 33rd object is one of the game's items, the rest panels some of which hold more.
            if (index % 33 == 0 && items < kItems) {
                const auto item = DynamicCast<CHOItem>(hierarchy->NewObject("Item" + std::to_string(index), "CHOItem", parent));
                item->SetInstanceOwner(instance);
                ++items;
            } else {
                auto panel = hierarchy->NewObject("Panel" + std::to_string(index), "CPanel", parent);
                if (index % 7 == 0)
                    parents.push_back(std::move(panel));
            }
        }
        const std::shared_ptr<CClassTypeInfo> itemClass = FindClass("CHOItemBase");
        double ours = 0.0;
        double reference = 0.0;
        std::size_t found = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            const auto owned = instance->GetOwnedItems();
            ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            found = owned.size();
            start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(hierarchy->CollectObjectsOfClass(itemClass));
            reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        const double runs = static_cast<double>(state.iterations());
        state.counters["us_per_query"] = ours / runs * 1e6;
        state.counters["reference_us_per_query"] = reference / runs * 1e6;
        state.counters["ours_over_reference"] = ours / reference;
        state.counters["items_found"] = static_cast<double>(found);
        hierarchy->Clear();
    }
}
BENCHMARK(BM_OwnedItemsOf5000Objects)->Unit(benchmark::kMicrosecond);

// 150 widgets of the class on a 15 x 10 grid, 40 x 40 each, 64 apart, with the disc as hit map
// for the items.
std::shared_ptr<CHierarchy> MakeGrid(const char* className, bool masked) {
    std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
    for (int index = 0; index < kItems; ++index) {
        const auto widget =
            DynamicCast<CPanel>(hierarchy->NewObject("W" + std::to_string(index), className, hierarchy->GetRoot()));
        widget->SetWidth(40.0f);
        widget->SetHeight(40.0f);
        widget->SetPosition({static_cast<float>(index % 15) * 64.0f + 8.0f, static_cast<float>(index / 15) * 64.0f + 8.0f});
        widget->SetNoInput(false);
        if (masked) {
            widget->SetHitmapFile("disc_hitmap.bmp");
            widget->LoadHitmap();
        }
    }
    return hierarchy;
}

void BM_PointerMovesOver150Items(benchmark::State& state) {
    World world;
    {
        const std::shared_ptr<CHierarchy> items = MakeGrid("CHOItem", true);
        const std::shared_ptr<CHierarchy> panels = MakeGrid("CPanel", false);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<vec2> moves;
        for (int move = 0; move < kMoves; ++move)
            moves.push_back({1.0f + unit(random) * 959.0f, 1.0f + unit(random) * 639.0f});
        double ours = 0.0;
        double reference = 0.0;
        std::int64_t allocated = 0;
        std::int64_t hits = 0;
        for (auto _ : state) {
            const std::int64_t before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            for (const vec2& point : moves)
                benchmark::DoNotOptimize(items->HitTest(point, false));
            ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocated += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            for (const vec2& point : moves)
                benchmark::DoNotOptimize(panels->HitTest(point, false));
            reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        for (const vec2& point : moves)
            hits += DynamicCast<CHOItemBase>(items->HitTest(point, false)) != nullptr;
        const double count = static_cast<double>(moves.size()) * static_cast<double>(state.iterations());
        state.counters["ns_per_move"] = ours / count * 1e9;
        state.counters["reference_ns_per_move"] = reference / count * 1e9;
        state.counters["ours_over_reference"] = ours / reference;
        state.counters["allocations_per_move"] = static_cast<double>(allocated) / count;
        state.counters["item_hits_per_move"] = static_cast<double>(hits) / static_cast<double>(moves.size());
        items->Clear();
        panels->Clear();
    }
}
BENCHMARK(BM_PointerMovesOver150Items)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
