// The map's frame with 99 recorded steps (4 move tiles and 100 footprint images): its render
// and re-layering, against a plain loop that sets the same 104 images' layers, visibility and
// transforms; and a gear turn spreading over 50 gears connected in a chain, against a plain
// breadth-first walk over an adjacency array. Prints both ratios and the allocations per
// frame and per turn.
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/gears_and_story_minigame.h"
#include "minigames/pack_a/map_minigame.h"
#include "minigames/pack_a/pack_a_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "widgets/panel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// Both benchmarks run the engine's work and a hand-written equivalent one after the other in the
// same iteration, and each half adds its own steady_clock time to a running total. The counters
// are worked out from those totals after the loop, so the ratio is total over total, not a mean of
// per-iteration ratios. The library's own time column spans both halves, which makes the counters
// the figures to compare.
constexpr int kGears = 50;
constexpr std::size_t kSteps = 99;

// Both benchmarks call this once the world exists and before their first NewObject, because
// objects are made from class name strings.
void SetUpMinigameClasses() {
    RegisterMinigameFamily(&AddPackAClassRows);
}

void BM_MapFrame(benchmark::State& state) {
    SGameBenchWorld world;
    SetUpMinigameClasses();
    const auto map = DynamicCast<CMapMinigame>(world.hierarchy->NewObject("Map", "CMapMinigame", nullptr));
    const auto marker = DynamicCast<CPanel>(world.hierarchy->NewObject("Marker", "CPanel", nullptr));
    map->SetWidth(1000.0f);
    map->SetHeight(1000.0f);
    // The marker is linked by its GUID ahead of OnLoaded, so the link is already set when the load
    // step runs.
    map->FindProperty("Player Panel", "")->SetGuid(marker->GetGuid());
    map->OnLoaded();
    // Only the length is set; no element is filled in, so the steps keep the values a new element
    // starts with.
    map->FindProperty("Good Steps", "")->ResizeElements(kSteps);
    // The same images, set by hand: the reference frame.
    std::vector<std::shared_ptr<IGfxImage2D>> images;
    for (int i = 0; i < 104; ++i)
        images.push_back(std::dynamic_pointer_cast<IGfxImage2D>(marker->CreateImage2D()));
    double oursSeconds = 0.0;
    double theirsSeconds = 0.0;
    long long allocations = 0;
    for (auto _ : state) {
        // The count is read outside both clock reads, and again before the reference starts, so
        // the reference loop can't add to the map's allocations.
        const long long before = AllocationCount();
        auto begin = std::chrono::steady_clock::now();
        map->Render();
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        allocations += AllocationCount() - before;
        begin = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < images.size(); ++i) {
            images[i]->SetOrder(static_cast<std::uint32_t>(i));
            // With 99 steps the limit is 103, so images 0 to 102 are shown and only image 103 is
            // hidden.
            images[i]->SetVisible(i < kSteps + 4);
            // The angle follows the index (image 10 gets 1.0), so the reference pays for a matrix
            // computed per image instead of reusing one.
            const float angle = static_cast<float>(i) * 0.1f;
            images[i]->SetMatrix(CMapMinigame::FootprintMatrix(angle, 100.0f, 100.0f, {50.0f, 50.0f}));
        }
        theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = oursSeconds / frames * 1e6;
    state.counters["reference_us_per_frame"] = theirsSeconds / frames * 1e6;
    state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
    // Read from the map after the last frame, as a check that the timed render had footprints to
    // show.
    state.counters["footprints_shown"] = static_cast<double>(map->GetShownFootprintCount());
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
}

void BM_GearTurn(benchmark::State& state) {
    SGameBenchWorld world;
    SetUpMinigameClasses();
    std::vector<std::shared_ptr<CGearGAS>> gears;
    for (int i = 0; i < kGears; ++i)
        gears.push_back(DynamicCast<CGearGAS>(
            world.hierarchy->NewObject("Gear " + std::to_string(i), "CGearGAS", nullptr)));
    // A chain, each gear meshing with its neighbours both ways.
    std::vector<std::vector<int>> adjacency(kGears);
    for (int i = 0; i < kGears; ++i) {
        const auto property = gears[static_cast<std::size_t>(i)]->FindProperty("Connected Gears", "");
        // Counts only neighbours that exist, so the list has no gap at the chain's ends: gear 0
        // skips -1 and puts gear 1 in slot 0, while gear 1 puts gears 0 and 2 in slots 0 and 1.
        std::size_t slot = 0;
        for (const int j : {i - 1, i + 1})
            if (j >= 0 && j < kGears) {
                property->InsertElementGuid(slot++, gears[static_cast<std::size_t>(j)]->GetGuid());
                adjacency[static_cast<std::size_t>(i)].push_back(j);
            }
    }
    // One place per gear is enough, since a gear enters the queue at most once per walk. Both
    // buffers are made here so that the timed walk allocates nothing.
    std::vector<int> queue(kGears);
    std::vector<unsigned char> seen(kGears);
    double oursSeconds = 0.0;
    double theirsSeconds = 0.0;
    long long allocations = 0;
    long long reached = 0;
    // One turn and update of the whole chain before the loop keeps first-use work out of the
    // totals.
    gears[0]->Turn();
    for (const auto& gear : gears)
        gear->Update(10.0f);
    for (auto _ : state) {
        const long long before = AllocationCount();
        auto begin = std::chrono::steady_clock::now();
        // Starting from gear 25 makes the turn spread both ways, with 25 gears on one side and 24
        // on the other.
        gears[kGears / 2]->Turn();
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        allocations += AllocationCount() - before;
        // Ours has already been added up, so the pause only keeps these updates out of the
        // library's own time. They run between turns so that every timed turn follows the same
        // sequence of calls.
        state.PauseTiming();
        for (const auto& gear : gears)
            gear->Update(10.0f);
        state.ResumeTiming();
        begin = std::chrono::steady_clock::now();
        // The marks are cleared inside the timed part, because a walk needs fresh ones each time.
        std::fill(seen.begin(), seen.end(), 0);
        std::size_t head = 0;
        std::size_t tail = 0;
        queue[tail++] = kGears / 2;
        seen[kGears / 2] = 1;
        while (head < tail) {
            const int gear = queue[head++];
            for (const int next : adjacency[static_cast<std::size_t>(gear)])
                if (!seen[static_cast<std::size_t>(next)]) {
                    // Marked when queued, not when taken out; otherwise a gear could be queued
                    // again by a second neighbour and overrun the 50 places.
                    seen[static_cast<std::size_t>(next)] = 1;
                    queue[tail++] = next;
                }
        }
        // At the end tail equals the number of gears queued, 50 for this connected chain. The
        // figure comes from the reference walk, not from Turn.
        reached += static_cast<long long>(tail);
        benchmark::DoNotOptimize(queue);
        theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    const double turns = static_cast<double>(state.iterations());
    state.counters["us_per_turn"] = oursSeconds / turns * 1e6;
    state.counters["reference_us_per_turn"] = theirsSeconds / turns * 1e6;
    state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
    state.counters["gears_reached"] = static_cast<double>(reached) / turns;
    state.counters["allocations_per_turn"] = static_cast<double>(allocations) / turns;
}

BENCHMARK(BM_MapFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GearTurn)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
