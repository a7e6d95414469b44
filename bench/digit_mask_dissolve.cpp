// The digit mask's dissolve: a 20 x 20 mask (400 pieces) of a graphics renderer without a
// device, one frame of the dissolve per iteration, restarted before it ends. The reference, in
// the same run, is a plain loop setting the same visibility flags over a flat array. Prints
// the ratio and the allocations per frame, 0 expected.
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/digit_mask.h"
#include "minigames/pack_a/pack_a_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

constexpr int kCells = 20;
constexpr float kSide = 400.0f;
constexpr float kFrame = 1.0f / 60.0f;

void BM_DigitMaskDissolve(benchmark::State& state) {
    SGameBenchWorld world;
    RegisterMinigameFamily(&AddPackAClassRows);
    const auto mask =
        DynamicCast<CDigitMask>(world.hierarchy->NewObject("Mask", "CDigitMask", world.hierarchy->GetRoot()));
    for (const auto& [name, text] : {std::pair{"Width", "400"}, {"Height", "400"}, {"Rows count", "20"},
                                     {"Columns count", "20"}, {"Texture Name", "mask.png"}})
        mask->FindProperty(name, "")->SetText(text);
    std::array<bool, kCells * kCells> flags{};
    double oursSeconds = 0.0;
    double theirsSeconds = 0.0;
    long long allocations = 0;
    float remaining = 0.0f;
    mask->StartAnimation();
    for (auto _ : state) {
        // Restarted before the last frame, which would hide the widget.
        if (mask->GetRemainingTime() <= 2.0f * kFrame) {
            mask->ShowNow();
            mask->StartAnimation();
        }
        const long long allocationsBefore = AllocationCount();
        auto begin = std::chrono::steady_clock::now();
        mask->Update(kFrame);
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        allocations += AllocationCount() - allocationsBefore;
        begin = std::chrono::steady_clock::now();
        remaining = remaining <= 2.0f * kFrame ? 1.0f - kFrame : remaining - kFrame;
        const float threshold = 2.0f * (1.0f - remaining) * kSide;
        const float cell = kSide / kCells;
        for (int r = 0; r < kCells; ++r)
            for (int c = 0; c < kCells; ++c)
                flags[static_cast<std::size_t>(r * kCells + c)] = threshold <= c * cell + r * cell;
        benchmark::DoNotOptimize(flags);
        theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["pieces"] = static_cast<double>(mask->GetCells().size());
    state.counters["us_per_frame"] = oursSeconds / frames * 1e6;
    state.counters["reference_us_per_frame"] = theirsSeconds / frames * 1e6;
    state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
}

BENCHMARK(BM_DigitMaskDissolve)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
