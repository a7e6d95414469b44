// The choice of a hidden-object scene's items, on the graphics renderer over the null back end
// with DejaVu Sans 20 served from memory: three games asking for 12, 12 and 100 names over 60
// items in 40 names, on a list of 1000 x 80.
// - The search (CHOItemFindLogic::SelectItems): wall time per selection, the searches it built
//   (the counts fall by one per retry until the blocks fit), evaluations and heap allocations
//   per evaluation, and the stall against a 16.7 ms frame.
// - The old logic for the same three games in the same run, and the search's ratio to it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/Null/null_renderer.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "bench/memory_face.h"
#include "core/random.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/hidden_objects/ho_item_find.h"
#include "game/objects/game_classes.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/scene_classes.h"
#include "scripting/scripting_classes.h"
#include "tests/support/null_engine_core.h"
#include "widgets/widgets_classes.h"

#include "bench/allocation_count.h"

namespace Velto {
namespace {

using Bench::kFace;
using Bench::MemoryFaceAccess;

constexpr double kFrameMs = 1000.0 / 60.0;
const std::int32_t kCounts[] = {12, 12, 100};

struct SSelectionWorld {
    SSelectionWorld() {
        SetGfxFileAccess(std::make_shared<MemoryFaceAccess>());
        CGfxRenderer::SetLowLevelFactory([](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
        for (char c = ' '; c <= '~'; ++c)
            core.fontCharacters.push_back(static_cast<std::uint32_t>(c));
        SFontDefinition body;
        body.source = kFace;
        body.size = body.gensize = 20;
        body.dynamic = true;
        core.fontDefinitions["list"] = body;
        core.language = "en";
        SetEngineCore(&core);
        renderer = CreateGfxRenderer(nullptr, &core, 0, false);
        SetGfxRenderer(renderer);
        RegisterHierarchyClasses();
        RegisterSceneClasses();
        RegisterWidgetsClasses();
        RegisterScriptingClasses();
        RegisterGameClasses();
        InitAllTypes();
        hierarchy = CreateHierarchy(false, false);
        list = Make<CHOInventory>("List");
        list->FindProperty("Use old logic", "")->SetBool(false);
        list->FindProperty("Font", "")->SetString("List");
        list->SetWidth(1000.0f);
        list->SetHeight(80.0f);
        list->OnLoaded();
        for (std::size_t index = 0; index < std::size(kCounts); ++index) {
            auto game = Make<CHOInstance>("Game " + std::to_string(index));
            game->FindProperty("Order Number", "")->SetInt(static_cast<std::int32_t>(index + 1));
            games.push_back(game);
        }
        // 40 names of uneven widths; the first 20 twice, so 60 items.
        static const char* const kWords[] = {"Ink", "Map", "Lantern", "Pocket watch", "Key", "Fan", "Telescope", "Bell",
                                             "Umbrella", "Cup", "Compass", "Mask", "Harmonica", "Owl", "Thimble",
                                             "Rope", "Candlestick", "Hat", "Quill", "Globe"};
        for (int copy = 0; copy < 3; ++copy)
            for (std::size_t word = 0; word < std::size(kWords); ++word) {
                const std::string name =
                    copy == 2 ? std::string("Old ") + kWords[word] : std::string(kWords[word]);
                auto item = Make<CHOItem>("Item " + std::to_string(items.size()));
                item->FindProperty("HO Item name", "")->SetString(copy == 1 ? std::string(kWords[word]) : name);
                item->FindProperty("Item difficulty", "")->SetInt(static_cast<std::int32_t>(word % 10 == 9 ? 2 : word % 10 >= 7));
                items.push_back(item);
            }
    }
    ~SSelectionWorld() {
        items.clear();
        games.clear();
        list.reset();
        hierarchy->Clear();
        hierarchy.reset();
        SetGfxRenderer(nullptr);
        renderer->Shutdown();
        renderer.reset();
        SetEngineCore(nullptr);
        CGfxRenderer::SetLowLevelFactory(nullptr);
        SetGfxFileAccess(nullptr);
    }
    SSelectionWorld(const SSelectionWorld&) = delete;
    SSelectionWorld& operator=(const SSelectionWorld&) = delete;

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        return DynamicCast<T>(hierarchy->NewObjectOfClass(name, ClassInfoOf<T>(), parent));
    }
    // Nothing chosen, the counts as asked.
    void Reset() {
        for (const auto& item : items)
            item->SetInstanceOwner(nullptr);
        for (std::size_t index = 0; index < games.size(); ++index) {
            games[index]->SetItemsAssigned(false);
            games[index]->SetRequiredItemsCount(kCounts[index]);
        }
    }

    Test::NullEngineCore core;
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CHOInventory> list;
    std::vector<std::shared_ptr<CHOInstance>> games;
    std::vector<std::shared_ptr<CHOItem>> items;
};

void BM_SelectItemsAgainstTheOldLogic(benchmark::State& state) {
    if (Bench::FaceBytes().empty()) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    SSelectionWorld world;
    CHOItemFindLogic logic(world.list);
    double search = 0.0;
    double old = 0.0;
    std::int64_t allocations = 0;
    std::int64_t evaluations = 0;
    std::int64_t tries = 0;
    std::int32_t lowered = 0;
    EngineSeedRand(1);
    for (auto _ : state) {
        world.Reset();
        const long long before = AllocationCount();
        auto start = std::chrono::steady_clock::now();
        logic.SelectItems(*world.hierarchy);
        search += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += AllocationCount() - before;
        evaluations += logic.GetLastEvaluations();
        tries += logic.GetLastTries();
        lowered = world.games[0]->GetRequiredItemsCount();

        world.Reset();
        world.list->FindProperty("Use old logic", "")->SetBool(true);
        start = std::chrono::steady_clock::now();
        for (const auto& game : world.games) {
            std::vector<std::shared_ptr<CHOItemBase>> chosen;
            logic.SelectItemsOldLogic(game, chosen);
            benchmark::DoNotOptimize(chosen.data());
        }
        old += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        world.list->FindProperty("Use old logic", "")->SetBool(false);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["search_ms"] = search / runs * 1e3;
    state.counters["old_logic_ms"] = old / runs * 1e3;
    state.counters["ratio"] = old > 0.0 ? search / old : 0.0;
    state.counters["stall_frames"] = search / runs * 1e3 / kFrameMs;
    state.counters["tries"] = static_cast<double>(tries) / runs;
    state.counters["evaluations"] = static_cast<double>(evaluations) / runs;
    state.counters["allocations_per_evaluation"] =
        evaluations > 0 ? static_cast<double>(allocations) / static_cast<double>(evaluations) : 0.0;
    state.counters["first_count_after"] = lowered;
    state.SetLabel("stall " + std::to_string(search / runs * 1e3) + " ms against a " + std::to_string(kFrameMs) +
                   " ms frame");
}
BENCHMARK(BM_SelectItemsAgainstTheOldLogic)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace Velto
