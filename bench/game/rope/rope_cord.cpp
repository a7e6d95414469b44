// One rope step and its strip rewrite (the graphics layer's own custom shape, in update mode),
// at the rope object's defaults (15 joints, 8 passes) and at the most it allows (500 joints,
// 50 passes, links reaching 4). The reference is the same relaxation, damped Verlet step,
// edge offsets and strip rewrite (two vertices of position and texture coordinate per
// particle) over flat arrays. Also counts the heap allocations of the update path (0 expected).
#include "game/rope/rope_object_cord.h"
#include "gfx/custom_2d.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/allocation_count.h"

namespace Velto {
namespace {

// The cord and the flat-array Reference get the same length, time step, link reach and moving end
// point, and are timed in turn within each iteration. In the Reference, Step pins the ends,
// relaxes the links, moves the inner particles and finally lets Edges rewrite the strip.
constexpr float kLength = 500.0f;
constexpr float kStep = 0.5f;

// Flat arrays: x, y, previous x, previous y per particle; links as index pairs.
struct Reference {
    std::vector<float> x, y, px, py;
    std::vector<int> a, b;
    std::vector<float> rest;
    std::vector<float> normalX, normalY;
    // x, y, u, v of the strip's two vertices per particle.
    std::vector<float> strip;
    // Half of the 20 passed to the cord; ax and ay are a third of the 30 and 20 passed to it.
    float half = 10.0f;
    int passes = 0;
    float ax = 10.0f;
    float ay = 20.0f / 3.0f;

    // Lays the particles evenly along the x axis, 500 / 14 = 35.7 apart for 15 of them. Needs a
    // count of at least 2, since the spacing divides by count - 1.
    Reference(int count, int passCount, int reach) : passes(passCount) {
        for (int j = 0; j < count; ++j) {
            x.push_back(static_cast<float>(j) * kLength / static_cast<float>(count - 1));
            y.push_back(0.0f);
        }
        // Equal current and previous positions mean the rope starts at rest.
        px = x;
        py = y;
        normalX.resize(x.size());
        normalY.resize(x.size());
        strip.resize(x.size() * 8);
        const auto add = [&](int i, int k) {
            a.push_back(i);
            b.push_back(k);
            rest.push_back(x[static_cast<std::size_t>(k)] - x[static_cast<std::size_t>(i)]);
        };
        // Longer links come first: spans 4, 3 and 2 join particles 6, 4 and 2 apart, and the
        // neighbour links follow. A reach of 1 skips this loop; 500 particles with reach 4 get 494
        // + 496 + 498 + 499 = 1987 links.
        for (int span = std::min(reach, 4); span >= 2; --span)
            for (int j = span - 1; j <= count - span; ++j)
                add(j - (span - 1), j + (span - 1));
        for (int j = 1; j < count; ++j)
            add(j - 1, j);
    }

    // Moves both ends of a link halfway towards its rest length. With rest 35 and distance 70, f
    // is 0.25 and each end moves 17.5. The first and last particles stay pinned, so a link
    // touching one of them closes only half its error per call.
    void Relax(std::size_t l) {
        const auto i = static_cast<std::size_t>(a[l]);
        const auto k = static_cast<std::size_t>(b[l]);
        const float dx = x[k] - x[i];
        const float dy = y[k] - y[i];
        const float d = std::sqrt(dx * dx + dy * dy);
        // Avoids dividing by a near-zero distance; the negated test also rejects NaN.
        if (!(d >= 1e-6f))
            return;
        const float f = (1.0f - rest[l] / d) * 0.5f;
        const std::size_t last = x.size() - 1;
        if (i != 0 && i != last) {
            x[i] += dx * f;
            y[i] += dy * f;
        }
        if (k != 0 && k != last) {
            x[k] -= dx * f;
            y[k] -= dy * f;
        }
    }

    void Step(float endX, float endY, float dt) {
        const std::size_t n = x.size();
        x[0] = 0.0f;
        y[0] = 0.0f;
        x[n - 1] = endX;
        y[n - 1] = endY;
        // Alternating the direction keeps corrections from always travelling the same way along
        // the rope. With an even pass count the last pass runs backwards and so ends on the first
        // link in the list.
        for (int pass = 0; pass < passes; ++pass) {
            if (pass % 2 == 0)
                for (std::size_t l = 0; l < a.size(); ++l)
                    Relax(l);
            else
                for (std::size_t l = a.size(); l-- > 0;)
                    Relax(l);
        }
        for (std::size_t i = 1; i + 1 < n; ++i) {
            // The previous position was saved before the relaxation, so this difference also
            // carries the links' corrections into the velocity, of which 80% is kept. It is a
            // displacement per step; dt scales only the ax and ay term.
            const auto vx = static_cast<float>((x[i] - px[i]) * double(0.8f));
            const auto vy = static_cast<float>((y[i] - py[i]) * double(0.8f));
            px[i] = x[i];
            py[i] = y[i];
            x[i] += vx + ax * dt;
            y[i] += vy + ay * dt;
        }
        Edges();
    }

    void Edges() {
        const std::size_t n = x.size();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            float dx = x[i + 1] - x[i];
            float dy = y[i + 1] - y[i];
            const float length = std::sqrt(dx * dx + dy * dy);
            // Coinciding particles leave a zero normal instead of dividing by zero.
            if (length != 0.0f) {
                dx /= length;
                dy /= length;
            }
            normalX[i] = -dy * half;
            normalY[i] = dx * half;
        }
        // The last particle starts no segment, so it borrows the normal of the one before it.
        normalX[n - 1] = normalX[n - 2];
        normalY[n - 1] = normalY[n - 2];
        const float last = static_cast<float>(n - 1);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t before = i == 0 ? 0 : i - 1;
            // Averages the segments on either side; the first particle uses its only segment
            // twice. At a right-angle bend, (0, 10) and (-10, 0) give (-5, 5), so the strip
            // narrows there to about 7.1 a side.
            const float ox = 0.5f * (normalX[before] + normalX[i]);
            const float oy = 0.5f * (normalY[before] + normalY[i]);
            const float u = static_cast<float>(i) / last;
            float* vertex = &strip[i * 8];
            vertex[0] = x[i] - ox;
            vertex[1] = y[i] - oy;
            vertex[2] = u;
            vertex[3] = 0.0f;
            vertex[4] = x[i] + ox;
            vertex[5] = y[i] + oy;
            vertex[6] = u;
            vertex[7] = 1.0f;
        }
    }
};

void BM_RopeStep(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    const auto passes = static_cast<std::int32_t>(state.range(1));
    const auto reach = static_cast<std::int32_t>(state.range(2));
    CRopeObjectCord cord({0.0f, 0.0f}, kLength, 20.0f, count, passes, reach, 30.0f, 20.0f);
    Reference reference(count, passes, reach);
    auto strip = std::make_shared<CGfxCustom2D>();
    // Runs one step and the initial strip build ahead of the loop, so their cost and allocations
    // stay out of the figures.
    cord.Step({0.0f, 0.0f}, 400.0f, 100.0f, kStep);
    cord.BuildStrip(*strip, true);
    double ours = 0.0;
    double theirs = 0.0;
    long long steps = 0;
    long long allocated = 0;
    float t = 0.0f;
    for (auto _ : state) {
        // The end swings, as under a dragging pointer.
        t += 0.01f;
        // The end circles (400, 100) at radius 50, at most about 462 from the fixed end, so the
        // 500 long rope never has to stretch.
        const float endX = 400.0f + 50.0f * std::sin(t);
        const float endY = 100.0f + 50.0f * std::cos(t);
        const long long before = AllocationCount();
        auto start = std::chrono::steady_clock::now();
        cord.Step({0.0f, 0.0f}, endX, endY, kStep);
        cord.BuildStrip(*strip, false);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Read before the reference runs, so only the cord's step and strip rewrite are counted.
        allocated += AllocationCount() - before;
        start = std::chrono::steady_clock::now();
        reference.Step(endX, endY, kStep);
        // Keeps the compiler from dropping the reference's work, whose result is otherwise unread.
        benchmark::DoNotOptimize(reference.strip.data());
        theirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++steps;
    }
    state.counters["us_per_step"] = ours / static_cast<double>(steps) * 1e6;
    state.counters["reference_us_per_step"] = theirs / static_cast<double>(steps) * 1e6;
    state.counters["ours_over_reference"] = ours / theirs;
    state.counters["allocations_per_step"] = static_cast<double>(allocated) / static_cast<double>(steps);
}
// Arguments are joints, passes and reach: 14 links x 8 passes = 112 relaxations per reference
// step, against 1987 x 50 = 99,350.
BENCHMARK(BM_RopeStep)->Args({15, 8, 1})->Args({500, 50, 4})->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
