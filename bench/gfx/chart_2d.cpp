// The diagnostics chart rebuilt every frame over the null renderer, uploads included:
// 6 series of 301 samples, a new row each frame, both ranges rewritten at Prepare.
// Beside a plain C++ loop writing the same vertices and indices into vectors.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Source/LowLevel/Null/null_renderer.h"
#include "gfx/chart_2d.h"
#include "gfx/gfx_renderer.h"

namespace {

using namespace Velto;

constexpr std::uint32_t kSeries = 6;
// Keep the vertex total within 16-bit indices: 4 * 10 for the bands plus 2 * 6 * 301 for the
// series gives 3652, far under 65536. Past that, the index casts in the plain loop would wrap.
constexpr std::uint32_t kSamples = 301;
constexpr int kBands = 10;

// Yields 0 to 16, so six stacked series reach at most 96 and stay under the chart's maximum of
// 100. Frame 1, series 2 gives (7 + 26) % 17 = 16.
std::int32_t Value(int frame, std::uint32_t series) { return (frame * 7 + static_cast<int>(series) * 13) % 17; }

void BM_ChartRebuild(benchmark::State& state) {
    // Installed before the renderer is created, so that the factory can supply its device.
    CGfxRenderer::SetLowLevelFactory([](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
    std::shared_ptr<CGfxRenderer> renderer = CreateGfxRenderer(nullptr, nullptr, -1, false);
    auto chart = std::dynamic_pointer_cast<CGfxChart2D>(renderer->CreateChart2D());
    chart->SetSize(kSeries, kSamples);
    chart->SetBandCount(kBands);
    chart->SetMaximum(100);
    for (std::uint32_t j = 0; j < kSeries; ++j)
        chart->SetSeriesColor(j, {0.2f * static_cast<float>(j), 0.5f, 1.0f, 0.5f});
    chart->Activate();
    const std::shared_ptr<IRenderer> device = renderer->GetRenderer();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // The row is filled first, then the chart advances, then Prepare runs; the plain loop
        // keeps the same order of writing and then moving its head.
        for (std::uint32_t j = 0; j < kSeries; ++j)
            chart->SetValue(j, Value(frame, j));
        chart->Advance(1);
        chart->Prepare(device);
    }
    // The chart is let go while its renderer is still up. The factory is static state, so it is
    // cleared for whatever runs next.
    chart.reset();
    renderer->Shutdown();
    CGfxRenderer::SetLowLevelFactory(nullptr);
}
BENCHMARK(BM_ChartRebuild)->Unit(benchmark::kMicrosecond);

// The same ring, vertices and indices, written straight into vectors.
void BM_PlainChartLoop(benchmark::State& state) {
    const float W = 300.0f, H = 200.0f;
    // One row of kSeries values per sample, zero at the start, so rows not yet written draw with
    // no height.
    std::vector<std::int32_t> samples(kSeries * kSamples);
    std::vector<std::uint32_t> colors(kSeries);
    for (std::uint32_t j = 0; j < kSeries; ++j)
        colors[j] = PackVertexColor({0.2f * static_cast<float>(j), 0.5f, 1.0f, 0.5f});
    std::vector<SGfxColorVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::uint32_t head = 0;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::uint32_t j = 0; j < kSeries; ++j)
            samples[head * kSeries + j] = Value(frame, j);
        // After this step head is the oldest row, the one the next frame overwrites; 300 wraps to
        // 0.
        head = (head + 1) % kSamples;
        vertices.clear();
        indices.clear();
        const std::uint32_t band = PackVertexColor({1, 1, 1, 0.6f});
        for (int b = 0; b < kBands; ++b) {
            // The extra unit makes neighbouring bands overlap: band 0 covers 0 to 21 and band 1
            // covers 20 to 41.
            const float y0 = H * static_cast<float>(b) / kBands, y1 = H * static_cast<float>(b + 1) / kBands + 1;
            vertices.push_back({0, y0, 0, band});
            vertices.push_back({W, y0, 0, band});
            vertices.push_back({0, y1, 0, band});
            vertices.push_back({W, y1, 0, band});
        }
        const float scale = H / 100.0f;
        for (std::uint32_t i = 0; i < kSamples; ++i) {
            const float x = W * static_cast<float>(i) / (kSamples - 1);
            // Column 0 reads the oldest row and column 300 reads head - 1, the row just written.
            const std::int32_t* row = &samples[((i + head) % kSamples) * kSeries];
            float base = H;
            for (std::uint32_t j = 0; j < kSeries; ++j) {
                // Series stack upwards from H, at 2 units per value: values 5 and 3 give tops of
                // 190 and then 184.
                const float top = base - scale * static_cast<float>(row[j]);
                vertices.push_back({x, top, 0, colors[j]});
                vertices.push_back({x, base, 0, colors[j]});
                base = top;
            }
        }
        for (std::uint32_t b = 0; b < kBands; ++b)
            for (std::uint32_t k : {0u, 1u, 2u, 2u, 1u, 3u})
                indices.push_back(static_cast<std::uint16_t>(4 * b + k));
        for (std::uint32_t i = 0; i + 1 < kSamples; ++i)
            for (std::uint32_t j = 0; j < kSeries; ++j) {
                // f is the top vertex of series j in column i, f + 1 its base, and g the same
                // series one column on. For i = 1, j = 2: f = 40 + 2 * 8 = 56 and g = 68.
                const std::uint32_t f = 4 * kBands + 2 * (i * kSeries + j), g = f + 2 * kSeries;
                for (std::uint32_t k : {f + 1, g + 1, f, f, g + 1, g})
                    indices.push_back(static_cast<std::uint16_t>(k));
            }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    }
}
BENCHMARK(BM_PlainChartLoop)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const char* what, const char* ours, const char* reference) const {
        const auto a = seconds.find(ours), b = seconds.find(reference);
        // Prints nothing when a filter left out either benchmark. 30 against 20 microseconds
        // prints 1.50x; both sides are registered in the same unit, so the units cancel.
        if (a != seconds.end() && b != seconds.end() && b->second > 0)
            std::printf("%s takes %.2fx the time of the plain loop\n", what, a->second / b->second);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("a 6 x 301 chart rebuilt per frame", "BM_ChartRebuild", "BM_PlainChartLoop");
    benchmark::Shutdown();
    return 0;
}
