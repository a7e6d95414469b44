// The HUD's buttons that work every frame: one hundred no-input buttons polling the pointer
// (which crosses them as it moves) and one hundred map buttons fading in and out as the
// pointer enters and leaves them, against one hundred plain widget updates in the same run on
// the null renderer. Prints the ratios and the allocations per frame, which should be 0.
#include "game/hud/map_button.h"
#include "game/objects/no_input_button.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"
#include "widgets/widget.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/pointer_bench_world.h"

namespace Velto {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEach = 100;

template <class T>
std::vector<std::shared_ptr<T>> MakeRow(CHierarchy& hierarchy, const char* className, const std::string& name,
                                        float y) {
    std::vector<std::shared_ptr<T>> made;
    for (int i = 0; i < kEach; ++i) {
        const auto widget =
            DynamicCast<T>(hierarchy.NewObject(name + std::to_string(i), className, hierarchy.GetRoot()));
        widget->SetPosition({static_cast<float>(i % 25) * 40.0f, y + static_cast<float>(i / 25) * 40.0f});
        widget->SetWidth(32.0f);
        widget->SetHeight(32.0f);
        made.push_back(widget);
    }
    return made;
}

void BM_HudButtons(benchmark::State& state) {
    SPointerBenchWorld world;
    {
        const std::shared_ptr<Test::FakeInput>& input = world.input;
        const std::shared_ptr<CHierarchy>& hierarchy = world.hierarchy;
        const auto polling = MakeRow<CNoInputButton>(*hierarchy, "CNoInputButton", "Poll ", 0.0f);
        const auto maps = MakeRow<COrvessiaMapButton>(*hierarchy, "COrvessiaMapButton", "Map ", 200.0f);
        const auto plain = MakeRow<CWidget>(*hierarchy, "CWidget", "Plain ", 400.0f);
        for (const auto& map : maps) {
            map->overScale = 1.2f;
            map->OnLoaded();
        }
        input->pointer = {0.0f, 0.0f};
        // The first frame of each makes what later frames reuse.
        for (const auto& each : polling)
            each->Update(kFrame);
        for (const auto& each : maps)
            each->Update(kFrame);
        for (const auto& each : plain)
            each->Update(kFrame);
        double pollSeconds = 0.0;
        double mapSeconds = 0.0;
        double plainSeconds = 0.0;
        long long frames = 0;
        long long allocations = 0;
        for (auto _ : state) {
            // The pointer sweeps the polling rows; the map buttons are entered and left by turns.
            input->pointer = {static_cast<float>(frames * 7 % 1000), static_cast<float>(frames / 143 % 4) * 40.0f + 16.0f};
            const bool enter = frames % 40 == 0;
            const bool leave = frames % 40 == 20;
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            for (const auto& each : polling)
                each->Update(kFrame);
            auto stop = std::chrono::steady_clock::now();
            pollSeconds += std::chrono::duration<double>(stop - start).count();
            start = stop;
            for (const auto& each : maps) {
                if (enter)
                    each->MouseEnter(nullptr, each->GetPosition());
                else if (leave)
                    each->MouseLeave(nullptr);
                each->Update(kFrame);
            }
            stop = std::chrono::steady_clock::now();
            mapSeconds += std::chrono::duration<double>(stop - start).count();
            allocations += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            for (const auto& each : plain)
                each->Update(kFrame);
            plainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        benchmark::DoNotOptimize(maps.front()->GetHoverProgress());
        const double perFrame = 1e6 / static_cast<double>(frames);
        state.counters["poll_us_per_frame"] = pollSeconds * perFrame;
        state.counters["map_us_per_frame"] = mapSeconds * perFrame;
        state.counters["reference_us_per_frame"] = plainSeconds * perFrame;
        state.counters["poll_over_reference"] = pollSeconds / plainSeconds;
        state.counters["map_over_reference"] = mapSeconds / plainSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    }
}

BENCHMARK(BM_HudButtons)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
