// What the particle system calls per particle and frame: a curve's table lookup beside its
// exact spline on the same ages, and the pick of the n-th solid pixel of a 1024 x 768 hit map
// beside a scan of the same map unpacked to one byte per pixel, in the same order. Each run
// prints its ratio to the other.
#include "io/image_data.h"
#include "scene/curve.h"
#include "scene/hitmap_image.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace Velto {
namespace {

constexpr int kAges = 1000000;

void BM_CurveTableBesideSpline(benchmark::State& state) {
    CCatmulRomSpline curve("bench", "");
    for (const vec2 point : {vec2{0, 0}, vec2{0.1f, 0.8f}, vec2{0.25f, 0.3f}, vec2{0.4f, 0.9f},
                             vec2{0.6f, 0.2f}, vec2{0.75f, 0.7f}, vec2{0.9f, 0.1f}, vec2{1, 1}})
        curve.AddPoint(point);
    curve.Refine(true);
    std::vector<float> ages(kAges);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(0.0f, 1.0f);
    for (float& age : ages)
        age = spread(random);
    double fast = 0;
    double exact = 0;
    for (auto _ : state) {
        float sum = 0;
        auto start = std::chrono::steady_clock::now();
        for (const float age : ages)
            sum += curve.EvaluateFast(age);
        fast += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(sum);
        start = std::chrono::steady_clock::now();
        for (const float age : ages)
            sum += curve.Evaluate(age);
        exact += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(sum);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["table_ns_per_age"] = fast * 1e9 / iterations / kAges;
    state.counters["spline_ns_per_age"] = exact * 1e9 / iterations / kAges;
    state.counters["table_over_spline"] = fast / exact;
}

// The n-th solid pixel by walking one byte per pixel: rows from the top, 32-pixel words
// from the left, right to left inside each word.
bool ScanNthSolid(const std::vector<std::uint8_t>& pixels, int width, int height, int n, int& x, int& y) {
    for (int row = 0; row < height; ++row)
        for (int word = 0; word < width; word += 32)
            for (int column = std::min(word + 31, width - 1); column >= word; --column)
                if (pixels[static_cast<std::size_t>(row) * width + column] && n-- == 0) {
                    x = column;
                    y = row;
                    return true;
                }
    return false;
}

void BM_NthSolidBesideScan(benchmark::State& state) {
    constexpr int width = 1024;
    constexpr int height = 768;
    SImageData image;
    image.Allocate(width, height, 4);
    image.pixelSize = 4;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    std::mt19937 random(11);
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        pixels[k] = random() % 3 == 0 ? 1 : 0;
        image.data[k * 4] = pixels[k] ? 255 : 0;
    }
    CHitMap map(CHitmapImage::CreateFromImage(image, 1, 1));
    const int solid = map.GetSolidCount();
    std::vector<int> picks(1000);
    for (int& pick : picks)
        pick = static_cast<int>(random() % static_cast<unsigned>(solid));
    for (const int pick : {0, solid / 2, solid - 1}) {
        int x = 0, y = 0, sx = -1, sy = -1;
        if (!map.GetNthSolid(pick, x, y) || !ScanNthSolid(pixels, width, height, pick, sx, sy) || x != sx || y != sy)
            state.SkipWithError("the pick and the scan disagree");
    }
    double ours = 0;
    double scan = 0;
    for (auto _ : state) {
        int x = 0;
        int y = 0;
        auto start = std::chrono::steady_clock::now();
        for (const int pick : picks)
            benchmark::DoNotOptimize(map.GetNthSolid(pick, x, y));
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        for (const int pick : picks)
            benchmark::DoNotOptimize(ScanNthSolid(pixels, width, height, pick, x, y));
        scan += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double count = static_cast<double>(state.iterations()) * static_cast<double>(picks.size());
    state.counters["pick_ns"] = ours * 1e9 / count;
    state.counters["scan_ns"] = scan * 1e9 / count;
    state.counters["pick_over_scan"] = ours / scan;
}

} // namespace

BENCHMARK(BM_CurveTableBesideSpline)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NthSolidBesideScan)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace Velto
