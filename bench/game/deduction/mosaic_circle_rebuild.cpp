// CMosaicCircleWidget::RebuildGeometry at 128 segments with "Progress" changed every frame, in
// microseconds per rebuild; the reference, in the same run, is a plain loop filling the same
// arrays with the same float32 formulas. Also counts the heap allocations per rebuild (0
// expected once the drawable's arrays have grown).
#include "game/deduction/mosaic_circle_widget.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/game_classes_setup.h"
#include "bench/allocation_count.h"

namespace Velto {
namespace {

// Times a ring widget whose Progress property is set to a new value in every iteration, then
// PlainRing filling its own arrays for the same progress. PlainRing emits an outer and an inner
// vertex per step, from angle 0 to the fraction p of a full turn, and joins each pair to the
// previous one with two triangles. It clears the caller's vectors but keeps their storage, so
// presized vectors are refilled without allocating. Indices are 16-bit, so n must not exceed
// 32767.
void PlainRing(std::vector<vec2>& vertices, std::vector<vec2>& uv, std::vector<std::array<std::uint16_t, 3>>& triangles,
               float w, float h, float e, std::int32_t n, float p) {
    vertices.clear();
    uv.clear();
    triangles.clear();
    const float s = 1.0f / static_cast<float>(n);
    const float a = 6.2831855f * s;
    for (std::int32_t i = 0; i <= n; ++i) {
        // Progress shortens the arc, not the number of steps: with n = 128 and p = 0.5 the last
        // step, i = 128, lands at half a turn.
        const float theta = static_cast<float>(i) * a * p;
        const float sn = std::sin(theta);
        const float cs = std::cos(theta);
        const float u = static_cast<float>(i) * s * p;
        vertices.push_back({w * 0.5f + w * 0.5f * sn, h * 0.5f + h * 0.5f * cs});
        uv.push_back({u, 0.0f});
        // The inner edge lies e inside the outer one: w = 200 and e = 20 give radii of 100 and 80.
        vertices.push_back({w * 0.5f + (w * 0.5f - e) * sn, h * 0.5f + (h * 0.5f - e) * cs});
        uv.push_back({u, 1.0f});
        if (i >= 1) {
            // Index of this step's outer vertex; the inner is o + 1 and the previous pair o - 2
            // and o - 1. Step 1 gives triangles (0,2,1) and (2,3,1).
            const auto o = static_cast<std::uint16_t>(2 * i);
            triangles.push_back({static_cast<std::uint16_t>(o - 2), o, static_cast<std::uint16_t>(o - 1)});
            triangles.push_back({o, static_cast<std::uint16_t>(o + 1), static_cast<std::uint16_t>(o - 1)});
        }
    }
}

void BM_RingRebuild128(benchmark::State& state) {
    SGameBenchWorld world;
    const auto ring =
        DynamicCast<CMosaicCircleWidget>(world.hierarchy->NewObject("Ring", "CMosaicCircleWidget", nullptr));
    ring->SetWidth(200.0f);
    ring->SetHeight(200.0f);
    const auto segments = ring->FindProperty("Segments", "");
    segments->SetInt(128);
    const auto progress = ring->FindProperty("Progress", "");
    // Room for 2 * (128 + 1) vertices, and below for 2 * 128 triangles; these sizes follow the
    // segment count.
    std::vector<vec2> vertices(258);
    std::vector<vec2> uv(258);
    std::vector<std::array<std::uint16_t, 3>> triangles(256);
    double ours = 0.0;
    double theirs = 0.0;
    long long rebuilds = 0;
    long long allocated = 0;
    int frame = 0;
    for (auto _ : state) {
        // Runs from 0 to 1 in 100 steps and wraps, so successive frames never repeat a value.
        const float p = static_cast<float>(frame++ % 100) / 99.0f;
        const long long before = AllocationCount();
        auto start = std::chrono::steady_clock::now();
        // The rebuild is reached through the property setter, so the setter's own cost is part of
        // the measured time.
        progress->SetFloat(p);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocated += AllocationCount() - before;
        start = std::chrono::steady_clock::now();
        PlainRing(vertices, uv, triangles, 200.0f, 200.0f, 20.0f, 128, p);
        // Inside the timed span, so the compiler must treat the vertices as used.
        benchmark::DoNotOptimize(vertices.data());
        theirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++rebuilds;
    }
    state.counters["us_per_rebuild"] = ours * 1e6 / static_cast<double>(rebuilds);
    state.counters["reference_us_per_rebuild"] = theirs * 1e6 / static_cast<double>(rebuilds);
    state.counters["ours_over_reference"] = theirs > 0.0 ? ours / theirs : 0.0;
    state.counters["allocations_per_rebuild"] = static_cast<double>(allocated) / static_cast<double>(rebuilds);
}

} // namespace
} // namespace Velto

BENCHMARK(Velto::BM_RingRebuild128)->Unit(benchmark::kMicrosecond);
