// The cable puzzles. Grid: one frame of a 5 x 4 board with 10 cables at the defaults (the
// cables' rope layout, the ropes' steps and strip fills) against the same 10 cords stepped and
// filled alone, in the same run; prints the ratio and the heap allocations per frame (0
// expected), and checks that the per-frame width changes rebuild no cord. Slots: the first
// load of the worst board (one cable that cannot be broken: 301 sweeps) and of a board of 10
// cables on 20 sockets, against the same boards with every cable initially connected (no
// sweeps), in milliseconds, with the ratios.
#include "core/random.h"
#include "core/value_text.h"
#include "gfx/custom_2d.h"
#include "minigames/cables/cable_connector.h"
#include "minigames/cables/cable_cord.h"
#include "minigames/cables/cable_link.h"
#include "minigames/cables/cables2_minigame.h"
#include "minigames/cables/cables_classes.h"
#include "minigames/cables/cables_minigame.h"
#include "minigames/cables/physics_cable_object.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void SetText(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& value) {
    if (const std::shared_ptr<IProperty> property = object->FindProperty(field, ""))
        property->SetText(value);
}

void RegisterCables() {
    RegisterMinigameFamily(&AddCablesClassRows);
}

void BM_GridBoardFrame(benchmark::State& state) {
    SGameBenchWorld world;
    RegisterCables();
    const std::shared_ptr<CHierarchyObject> root = world.hierarchy->GetRoot();
    const auto board = DynamicCast<CCablesMinigame>(world.hierarchy->NewObject("Cables", "CCablesMinigame", root));
    board->SetWidth(400.0f);
    board->SetHeight(500.0f);
    SetText(board, "Horizontal Count", "5");
    SetText(board, "Vertical Count", "4");
    std::string textures;
    for (int i = 0; i < 20; ++i)
        textures += (i ? "|" : "") + std::string("s") + std::to_string(i) + ".png";
    SetText(board, "Symbols Textures", textures);
    const auto group = world.hierarchy->NewObject("Links", "CHierarchyObject", board);
    for (int i = 0; i < 10; ++i) {
        const auto link = world.hierarchy->NewObject("Cable" + std::to_string(i), "CCableLink", group);
        SetText(link, "Symbol 1", std::to_string(2 * i));
        SetText(link, "Symbol 2", std::to_string(2 * i + 1));
    }
    FixEngineRandSeed(5);
    board->OnLoaded();
    std::vector<const CCableCord*> built;
    for (const auto& link : board->GetLinks())
        built.push_back(link->GetCord()->GetCord().get());
    // The same cords alone: 20 particles, 3 passes, levels 3, force 20, a rope of 600.
    std::vector<std::unique_ptr<CCableCord>> cords;
    std::vector<std::shared_ptr<CGfxCustom2D>> mains, additives;
    for (int i = 0; i < 10; ++i) {
        cords.push_back(std::make_unique<CCableCord>(vec2{0.0f, 40.0f * i}, 600.0f, 20.0f, 20, 3, 3, 20.0f, false));
        mains.push_back(std::make_shared<CGfxCustom2D>());
        additives.push_back(std::make_shared<CGfxCustom2D>());
    }
    world.hierarchy->Update(kFrame);
    double ours = 0.0, alone = 0.0;
    long long frames = 0, allocated = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        auto start = std::chrono::steady_clock::now();
        board->Update(kFrame);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocated += AllocationCount() - before;
        start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < cords.size(); ++i) {
            cords[i]->Step({0.0f, 40.0f * static_cast<float>(i)}, 300.0f, 40.0f * static_cast<float>(i), kFrame);
            cords[i]->FillStrip(mains[i]);
            cords[i]->FillStrip(additives[i]);
        }
        alone += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    bool rebuilt = false;
    for (std::size_t i = 0; i < built.size(); ++i)
        rebuilt = rebuilt || board->GetLinks()[i]->GetCord()->GetCord().get() != built[i];
    if (rebuilt)
        state.SkipWithError("a width change rebuilt a locked cord");
    state.counters["us_per_frame"] = ours / static_cast<double>(frames) * 1e6;
    state.counters["over_cords_alone"] = ours / alone;
    state.counters["allocations_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
}
BENCHMARK(BM_GridBoardFrame)->Unit(benchmark::kMicrosecond);

// Builds a slot board of that many cables on twice as many sockets and loads it once.
double SlotLoadSeconds(SGameBenchWorld& world, int cables, bool connected) {
    const std::shared_ptr<CHierarchyObject> root = world.hierarchy->GetRoot();
    const auto board = DynamicCast<CCables2Minigame>(world.hierarchy->NewObject("Board", "CCables2Minigame", root));
    std::vector<std::shared_ptr<CHierarchyObject>> slots;
    for (int i = 0; i < 2 * cables; ++i) {
        const auto slot = world.hierarchy->NewObject("S" + std::to_string(i), "CCables2MGSlot", board);
        DynamicCast<CHierarchyObject2D>(slot)->SetPosition({40.0f * i, 100.0f});
        slots.push_back(slot);
    }
    const auto group = world.hierarchy->NewObject("Links", "CHierarchyObject", board);
    for (int i = 0; i < cables; ++i) {
        const auto link = world.hierarchy->NewObject("L" + std::to_string(i), "CCables2MGLink", group);
        SetText(link, "Final Slot A", FormatGuid(slots[static_cast<std::size_t>(2 * i)]->GetGuid()));
        SetText(link, "Final Slot B", FormatGuid(slots[static_cast<std::size_t>(2 * i + 1)]->GetGuid()));
        SetText(link, "Initially Connected", connected ? "true" : "false");
    }
    FixEngineRandSeed(3);
    const auto start = std::chrono::steady_clock::now();
    board->OnLoaded();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    world.hierarchy->DeleteObject(board);
    return seconds;
}

void BM_SlotFirstLoad(benchmark::State& state) {
    SGameBenchWorld world;
    RegisterCables();
    const int cables = static_cast<int>(state.range(0));
    double swept = 0.0, plain = 0.0;
    long long loads = 0;
    for (auto _ : state) {
        swept += SlotLoadSeconds(world, cables, false);
        plain += SlotLoadSeconds(world, cables, true);
        ++loads;
    }
    state.counters["ms_per_load"] = swept / static_cast<double>(loads) * 1e3;
    state.counters["connected_ms_per_load"] = plain / static_cast<double>(loads) * 1e3;
    state.counters["over_connected"] = swept / plain;
}
BENCHMARK(BM_SlotFirstLoad)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
