// Decoding a 2048x2048 RGBA PNG: our decoder beside libpng on the same bytes.
#include "io/png_decoder.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// A test picture is encoded once in memory, and two benchmarks decode those same bytes, one with
// the project's decoder and one with libpng. The reporter stores the time of each run under its
// benchmark's name while printing it, and main divides the two stored times once all runs are
// over. The names looked up in main therefore have to match the benchmark functions.
constexpr std::uint32_t kSide = 2048;

// A picture-like image (smooth gradients with a little noise), written by libpng.
const std::vector<std::uint8_t>& TestPng() {
    static const std::vector<std::uint8_t> file = [] {
        std::vector<std::uint8_t> pixels(std::size_t(kSide) * kSide * 4);
        // The fixed seed gives the same pixels on every run.
        std::mt19937 random(7);
        for (std::uint32_t y = 0; y < kSide; ++y) {
            for (std::uint32_t x = 0; x < kSide; ++x) {
                std::uint8_t* p = &pixels[(std::size_t(y) * kSide + x) * 4];
                unsigned noise = random() & 7;
                // At the right edge 2047 / 8 + 7 is 262, which the cast wraps to 6. Blue tops out
                // at 4094 / 16 = 255, and alpha stays between 224 and 255.
                p[0] = static_cast<std::uint8_t>(x / 8 + noise);
                p[1] = static_cast<std::uint8_t>(y / 8 + noise);
                p[2] = static_cast<std::uint8_t>((x + y) / 16);
                p[3] = static_cast<std::uint8_t>(255 - (x ^ y) / 64);
            }
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kSide;
        image.height = kSide;
        image.format = PNG_FORMAT_RGBA;
        png_alloc_size_t size = 0;
        // With a null buffer libpng just works out the size needed; the second call does the
        // writing.
        png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
        std::vector<std::uint8_t> bytes(size);
        if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) bytes.clear();
        bytes.resize(size);
        return bytes;
    }();
    return file;
}

void BM_DecodePng(benchmark::State& state) {
    const auto& file = TestPng();
    Velto::CPngDecoder decoder;
    // Declared outside the loop so that its memory can be reused from one iteration to the next.
    std::vector<std::uint8_t> rgba;
    for (auto _ : state) {
        if (decoder.DecodePng(rgba, file.data(), file.size()) != Velto::kPngOk) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(rgba.data());
    }
    // Counts decoded pixels, 16,777,216 bytes per iteration, not the size of the file.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);

void BM_LibpngDecode(benchmark::State& state) {
    const auto& file = TestPng();
    std::vector<std::uint8_t> rgba(std::size_t(kSide) * kSide * 4);
    for (auto _ : state) {
        // The read state serves one decode, so each iteration starts with a fresh one. The format
        // is set after the header is read and before the pixels are, which is how libpng is told
        // to deliver RGBA.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) state.SkipWithError("libpng header");
        image.format = PNG_FORMAT_RGBA;
        if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) state.SkipWithError("libpng decode");
        benchmark::DoNotOptimize(rgba.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond);

// Prints the runs as usual and keeps each one's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The time is in the benchmark's own unit. Both use milliseconds, so the ratio holds; a
        // repeated name keeps its last run.
        for (const auto& run : runs) seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // This call also builds the picture, which keeps the encoding out of the first benchmark's
    // time.
    std::printf("PNG file: %zu bytes, %ux%u RGBA\n", TestPng().size(), kSide, kSide);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A filter on the command line can leave either run out, so both are looked up before
    // dividing. If libpng takes 60 ms and ours 30 ms, the line reads 2.00x.
    auto ours = reporter.seconds.find("BM_DecodePng");
    auto reference = reporter.seconds.find("BM_LibpngDecode");
    if (ours != reporter.seconds.end() && reference != reporter.seconds.end() && ours->second > 0)
        std::printf("decode speed against libpng: %.2fx\n", reference->second / ours->second);
    benchmark::Shutdown();
    return 0;
}
