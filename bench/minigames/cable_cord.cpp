// The cable's cord: one step plus two strip fills in update mode (the main and the additive
// strip, the graphics layer's own custom shape), at (20 particles, 3 passes, levels 3),
// (50, 5, 2) and (500, 50, 4), in both constraint layouts. References in the same run: the
// hose's cord step and strip rewrite at the same particle count and passes, and a plain loop
// over flat arrays doing the same constraint list and step without strips. Prints both ratios
// and the heap allocations per step (0 expected). Also: ten default cables per frame, and the
// entry hitch of pre-settling ten cables by 100 steps at the defaults and at the maximum.
#include "game/rope/rope_object_cord.h"
#include "gfx/custom_2d.h"
#include "minigames/cables/cable_cord.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/allocation_count.h"

namespace Velto {
namespace {

constexpr float kLength = 500.0f;
constexpr float kFrame = 1.0f / 60.0f;

// The cord's own constraint list and step over flat arrays.
struct FlatCord {
    std::vector<float> x, y, px, py;
    std::vector<int> a, b;
    std::vector<float> rest, stiffness;
    std::vector<char> pinned;
    int passes = 0;
    float ay = 0.0f;

    explicit FlatCord(const CCableCord& cord) : passes(cord.GetIterations()), ay(cord.GetForce() / 3.0f) {
        const SCordParticle* base = cord.GetParticles().data();
        for (const SCordParticle& p : cord.GetParticles()) {
            x.push_back(p.position.x);
            y.push_back(p.position.y);
            pinned.push_back(p.pinned ? 1 : 0);
        }
        px = x;
        py = y;
        for (const SCordConstraint& c : cord.GetConstraints()) {
            a.push_back(static_cast<int>(c.first - base));
            b.push_back(static_cast<int>(c.second - base));
            rest.push_back(c.restLength);
            stiffness.push_back(c.stiffness);
        }
    }
    void Relax(std::size_t l) {
        const auto i = static_cast<std::size_t>(a[l]);
        const auto k = static_cast<std::size_t>(b[l]);
        const float dx = x[k] - x[i];
        const float dy = y[k] - y[i];
        const float d = std::sqrt(dx * dx + dy * dy);
        if (!(d > 1e-6f))
            return;
        const float f = (1.0f - rest[l] / d) * 0.5f * stiffness[l];
        if (!pinned[i]) {
            x[i] += dx * f;
            y[i] += dy * f;
        }
        if (!pinned[k]) {
            x[k] -= dx * f;
            y[k] -= dy * f;
        }
    }
    void Step(float endX, float endY, float dt) {
        const std::size_t n = x.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (pinned[i])
                continue;
            const auto vx = static_cast<float>((x[i] - px[i]) * double(0.8f));
            const auto vy = static_cast<float>((y[i] - py[i]) * double(0.8f));
            px[i] = x[i];
            py[i] = y[i];
            x[i] += vx;
            y[i] += vy + ay * dt;
        }
        x[0] = 0.0f;
        y[0] = 0.0f;
        x[n - 1] = endX;
        y[n - 1] = endY;
        for (int pass = 0; pass < passes; ++pass) {
            if (pass % 2 == 0)
                for (std::size_t l = 0; l < a.size(); ++l)
                    Relax(l);
            else
                for (std::size_t l = a.size(); l-- > 0;)
                    Relax(l);
        }
    }
};

void BM_CableStep(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    const auto passes = static_cast<std::int32_t>(state.range(1));
    const auto levels = static_cast<std::int32_t>(state.range(2));
    const bool newPhysics = state.range(3) != 0;
    CCableCord cord({0.0f, 0.0f}, kLength, 12.0f, count, passes, levels, 20.0f, newPhysics);
    FlatCord flat(cord);
    CRopeObjectCord hose({0.0f, 0.0f}, kLength, 12.0f, count, passes, levels, 30.0f, 20.0f);
    const auto main = std::make_shared<CGfxCustom2D>();
    const auto additive = std::make_shared<CGfxCustom2D>();
    auto hoseStrip = std::make_shared<CGfxCustom2D>();
    cord.Step({0.0f, 0.0f}, 400.0f, 100.0f, kFrame);
    cord.FillStrip(main);
    cord.FillStrip(additive);
    hose.Step({0.0f, 0.0f}, 400.0f, 100.0f, kFrame);
    hose.BuildStrip(*hoseStrip, true);
    double ours = 0.0, hoseTime = 0.0, flatTime = 0.0;
    long long steps = 0, allocated = 0;
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.01f;
        const float endX = 400.0f + 50.0f * std::sin(t);
        const float endY = 100.0f + 50.0f * std::cos(t);
        const long long before = AllocationCount();
        auto start = std::chrono::steady_clock::now();
        cord.Step({0.0f, 0.0f}, endX, endY, kFrame);
        cord.FillStrip(main);
        cord.FillStrip(additive);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocated += AllocationCount() - before;
        start = std::chrono::steady_clock::now();
        hose.Step({0.0f, 0.0f}, endX, endY, kFrame);
        hose.BuildStrip(*hoseStrip, false);
        hoseTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        flat.Step(endX, endY, kFrame);
        benchmark::DoNotOptimize(flat.y.data());
        flatTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++steps;
    }
    state.counters["us_per_step"] = ours / static_cast<double>(steps) * 1e6;
    state.counters["over_hose"] = ours / hoseTime;
    state.counters["over_flat_arrays"] = ours / flatTime;
    state.counters["allocations_per_step"] = static_cast<double>(allocated) / static_cast<double>(steps);
}
BENCHMARK(BM_CableStep)
    ->Args({20, 3, 3, 0})->Args({20, 3, 3, 1})
    ->Args({50, 5, 2, 0})->Args({50, 5, 2, 1})
    ->Args({500, 50, 4, 0})->Args({500, 50, 4, 1})
    ->Unit(benchmark::kMicrosecond);

// Ten cables at the widget's defaults (50 particles, 5 passes, levels 2), one frame each.
void BM_TenDefaultCablesPerFrame(benchmark::State& state) {
    std::vector<std::unique_ptr<CCableCord>> cords;
    std::vector<std::shared_ptr<CGfxCustom2D>> strips;
    for (int i = 0; i < 10; ++i) {
        cords.push_back(std::make_unique<CCableCord>(vec2{0.0f, 40.0f * i}, 600.0f, 10.0f, 50, 5, 2, 20.0f, false));
        strips.push_back(std::make_shared<CGfxCustom2D>());
    }
    for (auto _ : state)
        for (std::size_t i = 0; i < cords.size(); ++i) {
            cords[i]->Step({0.0f, 40.0f * static_cast<float>(i)}, 580.0f, 40.0f * static_cast<float>(i), kFrame);
            cords[i]->FillStrip(strips[i]);
        }
}
BENCHMARK(BM_TenDefaultCablesPerFrame)->Unit(benchmark::kMicrosecond);

// A puzzle's entry: ten new cords, each pre-settled by 100 steps.
void BM_PreSettleTenCables(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    const auto passes = static_cast<std::int32_t>(state.range(1));
    const auto levels = static_cast<std::int32_t>(state.range(2));
    for (auto _ : state)
        for (int i = 0; i < 10; ++i) {
            CCableCord cord({0.0f, 0.0f}, 600.0f, 10.0f, count, passes, levels, 20.0f, false);
            for (int step = 0; step < 100; ++step)
                cord.Step({0.0f, 0.0f}, 580.0f, 0.0f, kFrame);
            benchmark::DoNotOptimize(cord.GetParticles().data());
        }
}
BENCHMARK(BM_PreSettleTenCables)->Args({50, 5, 2})->Args({500, 50, 4})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
