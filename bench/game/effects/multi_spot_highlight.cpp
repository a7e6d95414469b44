// The multi-spot highlight's mesh rebuild, a frame at a time: its dark rectangles around 1, 5
// and 20 spots and the rewrite of its shade in place on a graphics layer without a device,
// against a plain loop over flat arrays banding the same squares and writing the same
// vertices, in the same run. Also the heap allocations per frame of the rebuild (0 expected
// once the shade's reservation has its size).
#include "game/effects/highlight_ex.h"
#include "game/effects/highlight_spot.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"

namespace Velto {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr float kRadius = 20.0f;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Spot k of a grid of five columns, apart from each other.
vec2 SpotCentre(int k) { return {100.0f + 180.0f * static_cast<float>(k % 5), 100.0f + 150.0f * static_cast<float>(k / 5)}; }

// The same bands over flat arrays: four floats (x, y, u, v) a vertex.
struct PlainSpots {
    std::vector<vec2> centres;
    std::vector<float> ys;
    std::vector<float> mesh;

    void Frame() {
        std::sort(centres.begin(), centres.end(), [](const vec2& a, const vec2& b) { return a.x < b.x; });
        ys.clear();
        for (const vec2& c : centres) {
            ys.push_back(c.y - kRadius);
            ys.push_back(c.y + kRadius);
        }
        ys.push_back(kScreenHeight);
        std::sort(ys.begin(), ys.end());
        mesh.clear();
        const auto quad = [&](float l, float t, float r, float b, float u0, float v0, float u1, float v1) {
            mesh.insert(mesh.end(), {l, t, u0, v0, r, t, u1, v0, r, b, u1, v1, l, b, u0, v1});
        };
        for (const vec2& c : centres)
            quad(c.x - kRadius, c.y - kRadius, c.x + kRadius, c.y + kRadius, 0.1f, 0.1f, 0.9f, 0.9f);
        quad(0.0f, 0.0f, kScreenWidth, ys[0], 0.05f, 0.05f, 0.95f, 0.1f);
        for (std::size_t i = 1; i < ys.size(); ++i) {
            float x = 0.0f;
            for (const vec2& c : centres) {
                if (c.y + kRadius > ys[i - 1] && c.y - kRadius < ys[i]) {
                    quad(x, ys[i - 1], c.x - kRadius, ys[i], 0.05f, 0.05f, 0.95f, 0.1f);
                    x = c.x + kRadius;
                }
            }
            quad(x, ys[i - 1], kScreenWidth, ys[i], 0.05f, 0.05f, 0.95f, 0.1f);
        }
    }
};

void BM_MultiSpotRebuild(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    SGameBenchWorld world;
    const auto overlay =
        DynamicCast<CHighLightEx>(world.hierarchy->NewObject("Overlay", "CHighLightEx", world.hierarchy->GetRoot()));
    if (!overlay || !overlay->GetShade()) {
        state.SkipWithError("no shade");
        return;
    }
    PlainSpots plain;
    for (int k = 0; k < count; ++k) {
        const auto spot = DynamicCast<CHighLightSpot>(world.hierarchy->NewObject("Spot", "CHighLightSpot", overlay));
        const vec2 c = SpotCentre(k);
        spot->SetOffset({c.x - CHighLightSpot::kUntargetedCenter.x, c.y - CHighLightSpot::kUntargetedCenter.y});
        spot->SetRadius(kRadius);
        plain.centres.push_back(c);
    }
    // Warm: the reservation and the kept lists take their sizes.
    for (int frame = 0; frame < 3; ++frame) {
        overlay->BuildSpotsMesh();
        plain.Frame();
    }

    double ours = 0.0;
    double theirs = 0.0;
    long long frames = 0;
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        auto start = Clock::now();
        overlay->BuildSpotsMesh();
        ours += Seconds(start);
        allocated += AllocationCount() - before;
        start = Clock::now();
        plain.Frame();
        benchmark::DoNotOptimize(plain.mesh.data());
        theirs += Seconds(start);
        ++frames;
    }
    const auto perFrame = static_cast<double>(frames);
    state.counters["spots"] = count;
    state.counters["us_per_frame"] = ours / perFrame * 1e6;
    state.counters["plain_us_per_frame"] = theirs / perFrame * 1e6;
    state.counters["ours_over_plain"] = ours / theirs;
    state.counters["allocations_per_frame"] = static_cast<double>(allocated) / perFrame;
}
BENCHMARK(BM_MultiSpotRebuild)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
