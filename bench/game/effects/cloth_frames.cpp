// A type-3 cloth of 20 x 20 points, a frame at a time: its animation (every point's sine
// terms), the move of the vertex image's vertices and the rewrite of its mesh in place on a
// graphics layer without a device, against a plain loop computing the same positions into
// a flat array and writing the same four vertices a cell, in the same run. Also the heap
// allocations per frame of the cloth (0 expected).
#include "game/effects/cloth.h"
#include "game/effects/vertex_image.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"

namespace Velto {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDensity = 20;
constexpr float kWidth = 400.0f;
constexpr float kHeight = 300.0f;
constexpr float kFrame = 1.0f / 60.0f;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The same grid wave over flat arrays: positions from the sine terms, then four vertices and
// their texture coordinates a cell.
struct PlainCloth {
    std::vector<float> baseX, baseY, xAmp, xShift, yAmp, yShift, x, y, u, v;
    std::vector<float> mesh;

    PlainCloth() {
        const float step = 2.0f * std::numbers::pi_v<float> / (kDensity - 1);
        for (int i = 0; i < kDensity; ++i) {
            for (int j = 0; j < kDensity; ++j) {
                const float px = kWidth * static_cast<float>(j) / (kDensity - 1);
                const float py = kHeight * static_cast<float>(i) / (kDensity - 1);
                baseX.push_back(px);
                baseY.push_back(py);
                xAmp.push_back(5.0f);
                xShift.push_back(step * static_cast<float>(i));
                yAmp.push_back(20.0f * (kWidth - px) / kWidth);
                yShift.push_back(step * static_cast<float>(j));
                u.push_back(px / kWidth);
                v.push_back(py / kHeight);
            }
        }
        x = baseX;
        y = baseY;
        mesh.resize(static_cast<std::size_t>((kDensity - 1) * (kDensity - 1) * 4 * 4));
    }

    void Frame(float t) {
        for (std::size_t k = 0; k < baseX.size(); ++k) {
            x[k] = baseX[k] + xAmp[k] * std::sin(10.0f * t + xShift[k]);
            y[k] = baseY[k] + yAmp[k] * std::sin(10.0f * t + yShift[k]);
        }
        std::size_t at = 0;
        for (int i = 0; i + 1 < kDensity; ++i) {
            for (int j = 0; j + 1 < kDensity; ++j) {
                const std::size_t a = static_cast<std::size_t>(i * kDensity + j);
                for (const std::size_t k : {a, a + 1, a + kDensity + 1, a + kDensity}) {
                    mesh[at++] = x[k];
                    mesh[at++] = y[k];
                    mesh[at++] = u[k];
                    mesh[at++] = v[k];
                }
            }
        }
    }
};

void BM_GridCloth(benchmark::State& state) {
    SGameBenchWorld world;
    const auto cloth =
        DynamicCast<CCloth2D>(world.hierarchy->NewObject("Flag", "CCloth2D", world.hierarchy->GetRoot()));
    const bool set = cloth && cloth->FindProperty("Width", "")->SetFloat(kWidth) &&
                     cloth->FindProperty("Height", "")->SetFloat(kHeight) &&
                     cloth->FindProperty("X density", "")->SetInt(kDensity) &&
                     cloth->FindProperty("Y density", "")->SetInt(kDensity) &&
                     cloth->FindProperty("Cloth type", "")->SetInt(3);
    if (!set || !cloth->GetVertexImage()) {
        state.SkipWithError("no cloth mesh");
        return;
    }
    PlainCloth plain;
    float t = 0.0f;
    // Warm: the per-frame lists take their sizes.
    for (int frame = 0; frame < 3; ++frame, t += kFrame)
        cloth->Animate(t + kFrame, t);

    double ours = 0.0;
    double theirs = 0.0;
    long long frames = 0;
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        auto start = Clock::now();
        cloth->Animate(t + kFrame, t);
        ours += Seconds(start);
        allocated += AllocationCount() - before;
        start = Clock::now();
        plain.Frame(t + kFrame);
        benchmark::DoNotOptimize(plain.mesh.data());
        theirs += Seconds(start);
        t += kFrame;
        ++frames;
    }
    // The same grid wave on both sides: every point where the plain loop put it.
    const std::vector<vec2>& positions = cloth->GetPositions();
    if (positions.size() != plain.x.size()) {
        state.SkipWithError("the cloth has another grid");
        return;
    }
    for (std::size_t k = 0; k < positions.size(); ++k) {
        if (!(std::fabs(positions[k].x - plain.x[k]) < 1e-3f && std::fabs(positions[k].y - plain.y[k]) < 1e-3f)) {
            state.SkipWithError("the plain cloth moved elsewhere");
            return;
        }
    }
    const auto perFrame = static_cast<double>(frames);
    state.counters["points"] = static_cast<double>(cloth->GetPointRecords().size());
    state.counters["us_per_frame"] = ours / perFrame * 1e6;
    state.counters["plain_us_per_frame"] = theirs / perFrame * 1e6;
    state.counters["ours_over_plain"] = ours / theirs;
    state.counters["allocations_per_frame"] = static_cast<double>(allocated) / perFrame;
}
BENCHMARK(BM_GridCloth)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
