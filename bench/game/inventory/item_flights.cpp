// Twenty item flights at once, each carrying its own item from the scene into the bar along
// its curved path, against twenty movable panels gliding under their object-flight actions in
// the same run (the strip's slot moves, a straight line at a constant speed). A flight that
// lands is sent off again, and a panel that stops is sent back, outside the timing. Each frame
// is timed for both; the bench prints the microseconds per frame of each, their ratio, and the
// heap allocations per frame of the flights while they fly (0 expected) and per take-off or
// landing.
#include "engine/kyve.h"
#include "game/inventory/item.h"
#include "game/inventory/item_flight.h"
#include "game/inventory/movable_panel.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"
#include "widgets/panel.h"

#include <benchmark/benchmark.h>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Velto {
namespace {

constexpr int kCount = 20;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kSpeed = 300.0f;

// One item and the flight that carries it now, from the scene to the bar and back again.
struct Flyer {
    std::shared_ptr<CItem> item;
    std::weak_ptr<CItemFlight> flight;
    bool intoTheBar = true;
};

void Launch(CHierarchy& hierarchy, const std::shared_ptr<CHierarchyObject>& root, Flyer& flyer, int index) {
    const float x = 60.0f + 45.0f * static_cast<float>(index);
    const vec2 scene{x, 240.0f + 8.0f * static_cast<float>(index % 5)};
    const vec2 bar{x + 20.0f, 700.0f};
    const vec2 from = flyer.intoTheBar ? scene : bar;
    const vec2 to = flyer.intoTheBar ? bar : scene;
    const auto flight =
        DynamicCast<CItemFlight>(hierarchy.NewObject("Flight " + std::to_string(index), "CItemFlight", root));
    flight->SetContent(flyer.item, true);
    flight->SetSpeed(kSpeed);
    flight->SetStartPosition(from.x, from.y);
    flight->AddPointLeg(to, 1.0f, 1.0f, 0.0f);
    flight->Start();
    flyer.flight = flight;
    flyer.intoTheBar = !flyer.intoTheBar;
}

bool Flying(const Flyer& flyer) {
    const std::shared_ptr<CItemFlight> flight = flyer.flight.lock();
    return flight && flight->IsFlying();
}

void BM_ItemFlights(benchmark::State& state) {
    SGameBenchWorld world;
    CHierarchy& flights = *world.hierarchy;
    const std::shared_ptr<CHierarchy> panels = CreateHierarchy(false, false);
    {
        const std::shared_ptr<CHierarchyObject> flightRoot = flights.NewObject("Flights", "CPanel", flights.GetRoot());
        std::vector<Flyer> flyers(kCount);
        for (int i = 0; i < kCount; ++i) {
            flyers[static_cast<std::size_t>(i)].item =
                DynamicCast<CItem>(flights.NewObject("Item " + std::to_string(i), "CItem", flights.GetRoot()));
            flyers[static_cast<std::size_t>(i)].item->SetWidth(48.0f);
            flyers[static_cast<std::size_t>(i)].item->SetHeight(48.0f);
        }
        const std::shared_ptr<CHierarchyObject> strip = panels->NewObject("Strip", "CPanel", panels->GetRoot());
        std::vector<std::shared_ptr<CMovablePanel>> moving;
        std::vector<float> way(kCount, 460.0f);
        for (int i = 0; i < kCount; ++i) {
            moving.push_back(
                DynamicCast<CMovablePanel>(panels->NewObject("Panel " + std::to_string(i), "CMovablePanel", strip)));
            moving.back()->SetPosition({60.0f + 45.0f * static_cast<float>(i), 240.0f});
        }

        double flightSeconds = 0.0;
        double panelSeconds = 0.0;
        long long frames = 0;
        long long flyingFrames = 0;
        long long flyingAllocations = 0;
        long long changes = 0;
        long long changeAllocations = 0;
        for (auto _ : state) {
            state.PauseTiming();
            int launched = 0;
            for (int i = 0; i < kCount; ++i) {
                Flyer& flyer = flyers[static_cast<std::size_t>(i)];
                if (!Flying(flyer)) {
                    Launch(flights, flightRoot, flyer, i);
                    ++launched;
                }
                const std::shared_ptr<CMovablePanel>& panel = moving[static_cast<std::size_t>(i)];
                if (!panel->IsMoving()) {
                    panel->MoveTo({0.0f, way[static_cast<std::size_t>(i)]}, kSpeed, true);
                    way[static_cast<std::size_t>(i)] = -way[static_cast<std::size_t>(i)];
                }
            }
            state.ResumeTiming();

            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            flights.Update(kFrameSeconds);
            flightSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const long long made = AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            panels->Update(kFrameSeconds);
            panelSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;

            state.PauseTiming();
            int landed = 0;
            for (const Flyer& flyer : flyers)
                landed += Flying(flyer) ? 0 : 1;
            // A frame in which a flight takes off or lands is not one of flights that run.
            if (landed == 0 && launched == 0) {
                ++flyingFrames;
                flyingAllocations += made;
            } else {
                changes += landed + launched;
                changeAllocations += made;
            }
            state.ResumeTiming();
        }
        const auto perFrame = [&](double seconds) { return seconds / static_cast<double>(frames) * 1e6; };
        state.counters["flights_us_per_frame"] = perFrame(flightSeconds);
        state.counters["panels_us_per_frame"] = perFrame(panelSeconds);
        state.counters["flights_over_panels"] = panelSeconds > 0.0 ? flightSeconds / panelSeconds : 0.0;
        state.counters["allocations_per_flying_frame"] =
            flyingFrames > 0 ? static_cast<double>(flyingAllocations) / static_cast<double>(flyingFrames) : 0.0;
        // Per flight that took off or landed in a frame that saw one.
        state.counters["allocations_per_take_off_or_landing"] =
            changes > 0 ? static_cast<double>(changeAllocations) / static_cast<double>(changes) : 0.0;
    }
    panels->Clear();
}
BENCHMARK(BM_ItemFlights)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
