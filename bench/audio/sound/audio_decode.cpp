// Decoding speed of a minute of stereo audio, in seconds of audio per second,
// beside ffmpeg's own decode time for the same file (its -benchmark figure, one
// thread, to its null sink) and, for Vorbis, a bare vorbisfile ov_read loop over
// the same file, all in the same run.
#include "audio/audio_file.h"
#include "audio/caff_decoder.h"
#include "audio/vorbis_decoder.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kSeconds = 60;

const std::filesystem::path& WorkDir() {
    static const std::filesystem::path dir = [] {
        std::random_device rd;
        auto path = std::filesystem::temp_directory_path() / ("velto_bench_" + std::to_string(rd()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return dir;
}

std::string MakeFile(const std::string& name, const std::string& codecArgs) {
    const std::string path = (WorkDir() / name).string();
    if (!std::filesystem::exists(path)) {
        const std::string command =
            "ffmpeg -nostdin -v error -y -f lavfi -i 'sine=frequency=440:duration=60' -f lavfi -i "
            "'anoisesrc=duration=60:amplitude=0.1' -filter_complex amerge=inputs=2 " +
            codecArgs + " '" + path + "'";
        if (std::system(command.c_str()) != 0)
            return {};
    }
    return path;
}

// ffmpeg's own report of its decoding, "bench: utime=...s stime=...s rtime=...s" on
// stderr: the time of the transcode alone, without its start-up and probing.
double FfmpegDecodeSeconds(const std::string& path) {
    const std::string command =
        "ffmpeg -nostdin -hide_banner -benchmark -threads 1 -i '" + path + "' -f null - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1.0;
    char line[512];
    double seconds = -1.0;
    while (std::fgets(line, sizeof line, pipe)) {
        const char* rtime = std::strstr(line, "rtime=");
        if (std::strncmp(line, "bench:", 6) == 0 && rtime)
            seconds = std::strtod(rtime + 6, nullptr);
    }
    return pclose(pipe) == 0 ? seconds : -1.0;
}

// Best of three, in audio seconds per second; 0 when ffmpeg gave no figure.
double FfmpegSpeed(const std::string& path) {
    static std::map<std::string, double> cache;
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const double seconds = FfmpegDecodeSeconds(path);
        if (seconds <= 0)
            return cache[path] = 0;
        best = std::min(best, seconds);
    }
    return cache[path] = kSeconds / best;
}

// The library alone: open the file and ov_read 16-bit little-endian samples to the
// end. Best of three wall-clock runs, in audio seconds per second.
double VorbisfileSpeed(const std::string& path) {
    static std::map<std::string, double> cache;
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    std::vector<char> buffer(0x10000);
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        OggVorbis_File file;
        if (ov_fopen(path.c_str(), &file) != 0)
            return cache[path] = 0;
        int section = 0;
        long got = 0;
        while ((got = ov_read(&file, buffer.data(), int(buffer.size()), 0, 2, 1, &section)) > 0)
            benchmark::DoNotOptimize(buffer.data());
        ov_clear(&file);
        if (got < 0)
            return cache[path] = 0;
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return cache[path] = kSeconds / best;
}

// Argument 0: one read of the whole stream. Argument 1: the audio thread's
// pattern, a fresh decoder per 128 KB refill that opens, seeks and reads.
void DecodeWhole(benchmark::State& state, Velto::IDecoder& prototype, const std::string& path, bool vorbis) {
    if (path.empty()) {
        state.SkipWithError("could not make the file");
        return;
    }
    Velto::cAudioFileSystem files;
    const bool refills = state.range(0) != 0;
    std::vector<char> buffer(0x20000);
    for (auto _ : state) {
        if (!refills) {
            auto file = files.Open(path.c_str());
            auto decoder = prototype.CreateInstance();
            if (!decoder->Open(file)) {
                state.SkipWithError("open failed");
                return;
            }
            std::vector<char> whole(decoder->GetSize());
            std::uint32_t delivered = 0;
            decoder->Read(whole.data(), std::uint32_t(whole.size()), &delivered);
            benchmark::DoNotOptimize(whole.data());
            continue;
        }
        auto file = files.Open(path.c_str());
        auto probe = prototype.CreateInstance();
        probe->Open(file);
        const std::uint32_t total = probe->GetSize();
        probe.reset();
        for (std::uint32_t at = 0; at < total; at += std::uint32_t(buffer.size())) {
            file->SeekTo(0);
            auto decoder = prototype.CreateInstance();
            std::uint32_t delivered = 0;
            if (!decoder->Open(file) || !decoder->Seek(at) ||
                (!decoder->Read(buffer.data(), std::uint32_t(std::min<std::size_t>(buffer.size(), total - at)),
                                &delivered) &&
                 delivered == 0)) {
                state.SkipWithError("decode failed");
                return;
            }
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.counters["audio_s_per_s"] =
        benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ffmpeg_audio_s_per_s"] = FfmpegSpeed(path);
    if (vorbis)
        state.counters["vorbisfile_audio_s_per_s"] = VorbisfileSpeed(path);
}

void BM_VorbisStereo60s(benchmark::State& state) {
    Velto::cVorbisDecoder prototype;
    DecodeWhole(state, prototype, MakeFile("minute.ogg", "-ac 2 -c:a libvorbis -q:a 4"), true);
}

void BM_AlacStereo60s(benchmark::State& state) {
    Velto::cCaffDecoder prototype;
    DecodeWhole(state, prototype, MakeFile("minute.caf", "-ac 2 -c:a alac -sample_fmt s16p"), false);
}

BENCHMARK(BM_VorbisStereo60s)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AlacStereo60s)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints ours / ffmpeg and, for Vorbis, ours / vorbisfile after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto ours = run.counters.find("audio_s_per_s");
            if (ours == run.counters.end())
                continue;
            const struct {
                const char* counter;
                const char* reference;
            } references[] = {
                {"ffmpeg_audio_s_per_s", "ffmpeg -benchmark decode"},
                {"vorbisfile_audio_s_per_s", "vorbisfile ov_read"},
            };
            for (const auto& reference : references) {
                const auto theirs = run.counters.find(reference.counter);
                if (theirs != run.counters.end() && theirs->second.value > 0)
                    std::printf("%s: ours / %s = %.2f\n", run.benchmark_name().c_str(), reference.reference,
                                ours->second.value / theirs->second.value);
            }
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::error_code ec;
    std::filesystem::remove_all(WorkDir(), ec);
    return 0;
}
