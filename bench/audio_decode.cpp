// Decoding speed of a minute of stereo audio, in seconds of audio per second,
// beside ffmpeg decoding the same file to its null sink in the same run.
#include "audio/audio_file.h"
#include "audio/caff_decoder.h"
#include "audio/vorbis_decoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Must match the duration=60 written into MakeFile's two sources, because our speed and ffmpeg's
// are both computed from it. A mismatch would scale both counters alike and leave their ratio
// unchanged, so the ratio would not show it.
constexpr double kSeconds = 60;

// Created on the first call and the same for the rest of the process. The random suffix keeps runs
// from sharing files, and main removes the directory at the end.
const std::filesystem::path& WorkDir() {
    static const std::filesystem::path dir = [] {
        std::random_device rd;
        auto path = std::filesystem::temp_directory_path() / ("velto_bench_" + std::to_string(rd()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return dir;
}

// Merges two one-channel sources, a tone and noise, into one stereo file. Returns an empty string
// when ffmpeg fails, which DecodeWhole turns into a skipped benchmark.
std::string MakeFile(const std::string& name, const std::string& codecArgs) {
    const std::string path = (WorkDir() / name).string();
    // The library may call a benchmark function several times while it settles the iteration
    // count, so a file already made is reused.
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

// Best of three wall-clock runs of ffmpeg's own decode, in audio seconds per second.
double FfmpegSpeed(const std::string& path) {
    // Both arguments of a codec share one measurement. A failed run returns 0 without being
    // cached, so the next call tries again.
    static std::map<std::string, double> cache;
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // The time covers starting the shell and the process as well as decoding.
        const std::string command = "ffmpeg -nostdin -v error -threads 1 -i '" + path + "' -f null -";
        if (std::system(command.c_str()) != 0)
            return 0;
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // A best run of 0.1 s gives 60 / 0.1 = 600 audio seconds per second.
    return cache[path] = kSeconds / best;
}

// Argument 0: one read of the whole stream. Argument 1: the audio thread's
// pattern, a fresh decoder per 128 KB refill that opens, seeks and reads.
void DecodeWhole(benchmark::State& state, Velto::IDecoder& prototype, const std::string& path) {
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
        // Opened only to learn the decoded size, which bounds the refill loop.
        auto probe = prototype.CreateInstance();
        probe->Open(file);
        const std::uint32_t total = probe->GetSize();
        probe.reset();
        // With a total of 300000 bytes the refills start at 0, 131072 and 262144, and the last
        // asks for only the remaining 37856.
        for (std::uint32_t at = 0; at < total; at += std::uint32_t(buffer.size())) {
            // The file object is shared by all refills and the previous decoder left its position
            // elsewhere, so it is rewound before a fresh decoder opens it.
            file->SeekTo(0);
            auto decoder = prototype.CreateInstance();
            std::uint32_t delivered = 0;
            // A read that returns false but delivered some bytes is accepted; only one that
            // delivered nothing counts as a failure.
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
    // The rate divides by elapsed time: 10 iterations in 2 s give 60 * 10 / 2 = 300.
    state.counters["audio_s_per_s"] =
        benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
    // Measured after the timed loop, so ffmpeg's runs do not count in our time.
    state.counters["ffmpeg_audio_s_per_s"] = FfmpegSpeed(path);
}

void BM_VorbisStereo60s(benchmark::State& state) {
    Velto::cVorbisDecoder prototype;
    DecodeWhole(state, prototype, MakeFile("minute.ogg", "-ac 2 -c:a libvorbis -q:a 4"));
}

void BM_AlacStereo60s(benchmark::State& state) {
    Velto::cCaffDecoder prototype;
    DecodeWhole(state, prototype, MakeFile("minute.caf", "-ac 2 -c:a alac -sample_fmt s16p"));
}

// Real time is needed because FfmpegSpeed uses the wall clock; with CPU time the ratio would
// compare different things.
BENCHMARK(BM_VorbisStereo60s)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AlacStereo60s)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints ours / ffmpeg after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Runs lacking either counter, such as skipped ones, get no ratio line, and an ffmpeg speed of
    // 0 is passed over to avoid dividing by zero.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto ours = run.counters.find("audio_s_per_s");
            const auto theirs = run.counters.find("ffmpeg_audio_s_per_s");
            if (ours != run.counters.end() && theirs != run.counters.end() && theirs->second.value > 0)
                std::printf("%s: ours / ffmpeg -f null = %.2f\n", run.benchmark_name().c_str(),
                            ours->second.value / theirs->second.value);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // With an error code, a failed removal does not throw and the exit status stays 0.
    std::error_code ec;
    std::filesystem::remove_all(WorkDir(), ec);
    return 0;
}
