// Decoding PNG files, our decoder beside libpng on the same bytes: a 2048x2048 RGBA
// image, and a 2048x2048 interlaced palette image.
#include "io/png_decoder.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kSide = 2048;

// A picture-like image (smooth gradients with a little noise), written by libpng.
const std::vector<std::uint8_t>& TestPng() {
    static const std::vector<std::uint8_t> file = [] {
        std::vector<std::uint8_t> pixels(std::size_t(kSide) * kSide * 4);
        // A fixed seed gives the same image in every run, so results can be compared between runs.
        std::mt19937 random(7);
        for (std::uint32_t y = 0; y < kSide; ++y) {
            for (std::uint32_t x = 0; x < kSide; ++x) {
                std::uint8_t* p = &pixels[(std::size_t(y) * kSide + x) * 4];
                // One draw of 0 to 7 is shared by red and green.
                unsigned noise = random() & 7;
                // At the right edge x / 8 is 255, so noise can carry the sum up to 262, which
                // wraps to 6. Blue can't wrap, as 4094 / 16 is 255, and alpha stays between 224
                // and 255.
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
        // With no memory given, this call only reports the size needed. The second call then
        // writes into a buffer of that size.
        png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
        std::vector<std::uint8_t> bytes(size);
        if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) bytes.clear();
        bytes.resize(size);
        return bytes;
    }();
    return file;
}

// A picture-like 8-bit palette image with transparent entries, Adam7-interlaced, written
// through libpng's row interface (its simple writer makes no interlaced files).
const std::vector<std::uint8_t>& PalettePng() {
    static const std::vector<std::uint8_t> file = [] {
        std::vector<std::uint8_t> bytes;
        png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(writer);
        // libpng reports an error by jumping back to this point, so it has to be set before the
        // calls that write.
        if (setjmp(png_jmpbuf(writer))) {
            png_destroy_write_struct(&writer, &info);
            bytes.clear();
            return bytes;
        }
        png_set_write_fn(
            writer, &bytes,
            [](png_structp png, png_bytep data, png_size_t length) {
                // The vector was handed over as libpng's I/O pointer. Each piece is appended, so
                // the file builds up in the order it is written.
                auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
                out->insert(out->end(), data, data + length);
            },
            nullptr);
        png_set_IHDR(writer, info, kSide, kSide, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_ADAM7,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        std::vector<png_color> palette(256);
        std::vector<png_byte> alphas(256);
        for (int i = 0; i < 256; ++i) {
            palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 7)};
            // Entries 0 to 15 get alphas 0, 16 and so on up to 240, and the rest are opaque. This
            // gives the decoder partly transparent colours to handle.
            alphas[i] = static_cast<png_byte>(i < 16 ? i * 16 : 255);
        }
        png_set_PLTE(writer, info, palette.data(), 256);
        png_set_tRNS(writer, info, alphas.data(), 256, nullptr);
        std::vector<std::uint8_t> pixels(std::size_t(kSide) * kSide);
        std::mt19937 random(11);
        // The largest sum is 127 + 63 + 3 = 193, so the mask never changes a value and the indices
        // stay inside the palette of 256. The transparent entries lie towards the top left corner.
        for (std::uint32_t y = 0; y < kSide; ++y)
            for (std::uint32_t x = 0; x < kSide; ++x)
                pixels[std::size_t(y) * kSide + x] = static_cast<std::uint8_t>((x / 16 + y / 32 + (random() & 3)) & 255);
        std::vector<png_bytep> rows(kSide);
        // These point into pixels and are not copies, so both vectors must live until
        // png_write_png returns. Interlacing goes over the rows several times.
        for (std::uint32_t y = 0; y < kSide; ++y) rows[y] = &pixels[std::size_t(y) * kSide];
        png_set_rows(writer, info, rows.data());
        png_write_png(writer, info, PNG_TRANSFORM_IDENTITY, nullptr);
        png_destroy_write_struct(&writer, &info);
        return bytes;
    }();
    return file;
}

// Argument 0 picks the RGBA image and 1 the palette image. The same numbers end the benchmark
// names that main looks up.
const std::vector<std::uint8_t>& FileFor(const benchmark::State& state) {
    return state.range(0) == 0 ? TestPng() : PalettePng();
}

void BM_DecodePng(benchmark::State& state) {
    const auto& file = FileFor(state);
    // The decoder and its output vector are kept over the iterations, so memory they hold on to
    // can be used again.
    Velto::CPngDecoder decoder;
    std::vector<std::uint8_t> rgba;
    for (auto _ : state) {
        if (decoder.DecodePng(rgba, file.data(), file.size()) != Velto::kPngOk) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(rgba.data());
    }
    // Counts decoded RGBA bytes, 16 MiB per image, for the palette file too, though its file
    // stores one byte per pixel.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_DecodePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LibpngDecode(benchmark::State& state) {
    const auto& file = FileFor(state);
    std::vector<std::uint8_t> rgba(std::size_t(kSide) * kSide * 4);
    for (auto _ : state) {
        // A fresh structure for each decode, because png_image_finish_read releases the state that
        // the begin call set up.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) state.SkipWithError("libpng header");
        // Must stand between the two calls: the first fills in the file's own format, and this
        // replaces it so that palette images are expanded to RGBA, the same output as our
        // decoder's.
        image.format = PNG_FORMAT_RGBA;
        if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) state.SkipWithError("libpng decode");
        benchmark::DoNotOptimize(rgba.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_LibpngDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Prints the runs as usual and keeps each one's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Real time per iteration in the run's own unit. Both decoders report in milliseconds, so
        // the unit cancels in the ratio. Runs with the same name overwrite each other, and the
        // last one stays.
        for (const auto& run : runs) seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Asking for the sizes also creates both images, so they are ready before any benchmark
    // starts.
    std::printf("PNG files: %zu bytes %ux%u RGBA (/0), %zu bytes %ux%u interlaced palette (/1)\n", TestPng().size(),
                kSide, kSide, PalettePng().size(), kSide, kSide);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* image : {"/0", "/1"}) {
        auto ours = reporter.seconds.find(std::string("BM_DecodePng") + image);
        auto reference = reporter.seconds.find(std::string("BM_LibpngDecode") + image);
        // A filter on the command line can leave out either side, and then no ratio is printed.
        // Otherwise 10 ms for libpng against 5 ms for ours prints 2.00x.
        if (ours != reporter.seconds.end() && reference != reporter.seconds.end() && ours->second > 0)
            std::printf("decode speed against libpng%s: %.2fx\n", image, reference->second / ours->second);
    }
    benchmark::Shutdown();
    return 0;
}
