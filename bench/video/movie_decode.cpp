// Decoding a 20 s 1280x720 VP8 WebM and a Theora Ogg movie to 32-bit colour,
// frame by frame through the movie decoders, beside ffmpeg -benchmark decoding
// the same files to BGRA on one thread in the same run. The ratio is given by
// wall time and by processor time: on a loaded machine the second is steadier. The
// ffmpeg benchmarks also decode the movie once through ours right before each of
// their runs: paired_ compares those pairs, run side by side under the same load,
// and best_ the fastest run of each side. Our decoders share a large frame's
// colour conversion with helper threads (one fewer than the cores, at most two),
// as they do in the game: pin a run to three cores (taskset -c 9,10,11) and read
// the wall-time ratios; processor time counts the helpers' work as well.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/file_stream_reader.h"
#include "video/movie_file_source.h"
#include "video/movie_texture.h"
#include "video/ogg_decoder.h"
#include "video/webm_decoder.h"
#include "video/yuv_to_rgb.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSeconds = 20;
constexpr int kFps = 25;

class DiskFiles final : public Velto::IMovieFileSource {
public:
    bool FileExists(const std::string& name) override { return std::filesystem::exists(name); }
    std::shared_ptr<Velto::IStreamReader> OpenRead(const std::string& name) override {
        auto reader = std::make_shared<Velto::CStreamReader>(name);
        if (!reader->Open())
            return nullptr;
        return reader;
    }
};

class VectorTexture final : public Velto::IMovieTexture {
public:
    VectorTexture() : pixels_(std::size_t(kWidth) * kHeight * 4) {}
    int GetFormat() override { return FormatArgb; }
    std::uint16_t GetWidth() override { return kWidth; }
    std::uint16_t GetHeight() override { return kHeight; }
    bool IsARGB() override { return true; }
    std::uint8_t* Lock(std::uint16_t& outPitch) override {
        outPitch = kWidth * 4;
        return pixels_.data();
    }
    void Unlock() override {}

private:
    std::vector<std::uint8_t> pixels_;
};

struct Movies {
    std::filesystem::path dir;
    std::string webm;
    std::string ogv;
    bool ok = false;
};

const Movies& TestMovies() {
    static const Movies movies = [] {
        Movies m;
        // A folder of this run's own, so two runs at once never write each other's clips.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        m.dir = std::filesystem::temp_directory_path() / ("velto_movie_bench_" + std::to_string(stamp));
        std::filesystem::create_directories(m.dir);
        m.webm = (m.dir / "clip.webm").string();
        m.ogv = (m.dir / "clip.ogv").string();
        const std::string source = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=" +
                                   std::to_string(kWidth) + "x" + std::to_string(kHeight) + ":rate=" +
                                   std::to_string(kFps) + " -t " + std::to_string(kSeconds) + " -pix_fmt yuv420p ";
        m.ok = std::system((source + "-c:v libvpx -deadline realtime -cpu-used 8 -b:v 3M '" + m.webm + "'").c_str()) == 0 &&
               std::system((source + "-c:v libtheora -q:v 6 '" + m.ogv + "'").c_str()) == 0;
        return m;
    }();
    // Gone with the run.
    static const struct Sweep {
        std::filesystem::path dir;
        ~Sweep() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } sweep{movies.dir};
    return movies;
}

std::map<std::string, double>& OurFps() {
    static std::map<std::string, double> fps;
    return fps;
}

// Frames per second of processor time.
std::map<std::string, double>& OurCpuFps() {
    static std::map<std::string, double> fps;
    return fps;
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct SRunTimes {
    double wall = 0.0;
    double cpu = 0.0;
};

// One whole decode of the movie; false when the decoder refused it.
template <class Decoder>
bool DecodeOnce(const std::string& path, std::int64_t& frames, SRunTimes& times) {
    static auto files = std::make_shared<DiskFiles>();
    static auto texture = std::make_shared<VectorTexture>();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    Decoder decoder(files);
    if (!decoder.Open(path) || !decoder.Initialize())
        return false;
    for (int frame = 0; decoder.Update(frame * 0.04f + 0.02f, true); ++frame) {
        decoder.CopyToTexture(texture);
        ++frames;
    }
    times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.cpu = ProcessCpuSeconds() - cpuStart;
    return true;
}

template <class Decoder>
void DecodeToRgb(benchmark::State& state, const std::string& path, const char* key) {
    if (!TestMovies().ok) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    std::int64_t frames = 0;
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        SRunTimes times;
        if (!DecodeOnce<Decoder>(path, frames, times)) {
            state.SkipWithError("the decoder refused the movie");
            return;
        }
        seconds += times.wall;
        cpuSeconds += times.cpu;
    }
    state.counters["fps"] = static_cast<double>(frames) / seconds;
    OurFps()[key] = static_cast<double>(frames) / seconds;
    OurCpuFps()[key] = static_cast<double>(frames) / cpuSeconds;
}

void BM_WebmVp8ToRgb(benchmark::State& state) { DecodeToRgb<Velto::CWebmDecoder>(state, TestMovies().webm, "webm"); }
void BM_OggTheoraToRgb(benchmark::State& state) { DecodeToRgb<Velto::COggDecoder>(state, TestMovies().ogv, "ogv"); }

// ffmpeg's own report: "bench: utime=...s stime=...s rtime=...s" on stderr.
SRunTimes FfmpegSeconds(const std::string& arguments) {
    const std::string command = "ffmpeg -nostdin -hide_banner -benchmark -threads 1 " + arguments +
                                " -pix_fmt bgra -f null - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    SRunTimes times{-1.0, -1.0};
    if (!pipe)
        return times;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        const char* utime = std::strstr(line, "utime=");
        const char* stime = std::strstr(line, "stime=");
        const char* rtime = std::strstr(line, "rtime=");
        if (std::strncmp(line, "bench:", 6) == 0 && utime && stime && rtime) {
            times.wall = std::strtod(rtime + 6, nullptr);
            times.cpu = std::strtod(utime + 6, nullptr) + std::strtod(stime + 6, nullptr);
        }
    }
    pclose(pipe);
    return times;
}

using DecodeRun = bool (*)(const std::string&, std::int64_t&, SRunTimes&);

void Ffmpeg(benchmark::State& state, const std::string& arguments, const char* key, DecodeRun oursOnce,
            const std::string& path) {
    if (!TestMovies().ok) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    double total = 0.0;
    double cpuTotal = 0.0;
    SRunTimes pairedOurs;
    SRunTimes bestOurs{1e30, 1e30};
    SRunTimes bestTheirs{1e30, 1e30};
    for (auto _ : state) {
        std::int64_t frames = 0;
        SRunTimes run;
        if (!oursOnce(path, frames, run)) {
            state.SkipWithError("the decoder refused the movie");
            return;
        }
        const SRunTimes times = FfmpegSeconds(arguments);
        if (times.wall <= 0.0 || times.cpu <= 0.0) {
            state.SkipWithError("no ffmpeg benchmark line");
            return;
        }
        state.SetIterationTime(times.wall);
        total += times.wall;
        cpuTotal += times.cpu;
        pairedOurs.wall += run.wall;
        pairedOurs.cpu += run.cpu;
        bestOurs = {std::min(bestOurs.wall, run.wall), std::min(bestOurs.cpu, run.cpu)};
        bestTheirs = {std::min(bestTheirs.wall, times.wall), std::min(bestTheirs.cpu, times.cpu)};
    }
    state.counters["paired_ours_over_ffmpeg"] = total / pairedOurs.wall;
    state.counters["paired_cpu_ours_over_ffmpeg"] = cpuTotal / pairedOurs.cpu;
    state.counters["best_ours_over_ffmpeg"] = bestTheirs.wall / bestOurs.wall;
    state.counters["best_cpu_ours_over_ffmpeg"] = bestTheirs.cpu / bestOurs.cpu;
    const double frames = double(kSeconds * kFps) * state.iterations();
    const double ffmpegFps = frames / total;
    const double ffmpegCpuFps = frames / cpuTotal;
    state.counters["fps"] = ffmpegFps;
    state.counters["ours_over_ffmpeg"] = 0.0;
    state.counters["cpu_ours_over_ffmpeg"] = 0.0;
    auto ours = OurFps().find(key);
    if (ours != OurFps().end())
        state.counters["ours_over_ffmpeg"] = ours->second / ffmpegFps;
    auto oursCpu = OurCpuFps().find(key);
    if (oursCpu != OurCpuFps().end())
        state.counters["cpu_ours_over_ffmpeg"] = oursCpu->second / ffmpegCpuFps;
}

void BM_FfmpegVp8ToBgra(benchmark::State& state) {
    Ffmpeg(state, "-c:v libvpx -i '" + TestMovies().webm + "'", "webm", &DecodeOnce<Velto::CWebmDecoder>,
           TestMovies().webm);
}
void BM_FfmpegTheoraToBgra(benchmark::State& state) {
    Ffmpeg(state, "-i '" + TestMovies().ogv + "'", "ogv", &DecodeOnce<Velto::COggDecoder>, TestMovies().ogv);
}

// The conversion alone: one 1280 x 720 frame of pseudo-random planes to BGRA on each path,
// milliseconds per frame, each with its ratio to the scalar path measured in the same run.
std::map<Velto::EYuvPath, double>& ConvertMs() {
    static std::map<Velto::EYuvPath, double> ms;
    return ms;
}

void ConvertOnPath(benchmark::State& state, Velto::EYuvPath path) {
    const Velto::EYuvPath saved = Velto::GetYuvPath();
    if (!Velto::SetYuvPathForTesting(path)) {
        state.SkipWithError("the processor lacks this path");
        return;
    }
    std::vector<std::uint8_t> y(std::size_t(kWidth) * kHeight), u(y.size() / 4), v(y.size() / 4);
    std::uint32_t seed = 12345;
    for (auto* plane : {&y, &u, &v})
        for (std::uint8_t& b : *plane) {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<std::uint8_t>(seed >> 24);
        }
    std::vector<std::uint8_t> out(y.size() * 4);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Velto::ConvertYuv420ToBgra(out.data(), y.data(), u.data(), v.data(), kWidth, kHeight, kWidth, kWidth / 2,
                                   kWidth * 4, Velto::YuvToRgbTable, false, false);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    Velto::SetYuvPathForTesting(saved);
    ConvertMs()[path] = ms;
    state.counters["ms_per_frame"] = ms;
    const auto scalar = ConvertMs().find(Velto::EYuvPath::Scalar);
    state.counters["scalar_over_this"] = scalar != ConvertMs().end() && ms > 0.0 ? scalar->second / ms : 0.0;
}

void BM_ConvertScalar(benchmark::State& state) { ConvertOnPath(state, Velto::EYuvPath::Scalar); }
void BM_ConvertSse2(benchmark::State& state) { ConvertOnPath(state, Velto::EYuvPath::Sse2); }
void BM_ConvertAvx2(benchmark::State& state) { ConvertOnPath(state, Velto::EYuvPath::Avx2); }

} // namespace

BENCHMARK(BM_ConvertScalar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertSse2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertAvx2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WebmVp8ToRgb)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FfmpegVp8ToBgra)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);
BENCHMARK(BM_OggTheoraToRgb)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FfmpegTheoraToBgra)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);
