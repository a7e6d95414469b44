// The frame hitch of starting a sound: `PlaySound` of a 200 KB Vorbis effect and of a
// 5 MB WAV (each call makes an unshared copy and loads its whole sample, under 5 MB of PCM,
// on the main thread). The reference in the same run does the same load the plain way: the
// effect decoded whole by libvorbisfile into a fresh PCM buffer, the WAV read whole into a
// fresh buffer. Also prints `PlayCopyOf` of the same definitions (a shared copy, nothing
// loaded) as a cost per call. Over the real audio device on SDL's dummy driver.
#include "audio/audio_device.h"
#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "bench/bench_files.h"
#include "core/host.h"
#include "io/file_path.h"
#include "io/xml_node_ex.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstdio>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace Velto {
namespace {

class WindowHost final : public IHost {
public:
    // The audio device only needs a window handle to exist.
    HWND GetWindowHandle() override { return reinterpret_cast<HWND>(0x1); }
    int GetClientWidth() override { return 800; }
    int GetClientHeight() override { return 600; }
};

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct Fixture {
    std::filesystem::path root;
    WindowHost host;
    Test::NullEngineCore core;
    std::shared_ptr<IFileSystem> files;

    Fixture() {
        root = std::filesystem::temp_directory_path() / ("velto_bench_sound_" + std::to_string(::getpid()));
        const std::filesystem::path game = root / "Game";
        std::filesystem::create_directories(game);
        const std::string make =
            "sox -n -r 44100 -c 2 -b 16 -e signed-integer '" + (root / "effect.wav").string() +
            "' synth 22 pinknoise vol 0.4 && oggenc -Q -q 2 -o '" + (game / "effect.ogg").string() + "' '" +
            (root / "effect.wav").string() + "' && sox -n -r 44100 -c 2 -b 16 -e signed-integer '" +
            (game / "ambience.wav").string() + "' synth 29.7 brownnoise vol 0.4";
        if (std::system(make.c_str()) != 0)
            std::abort();
        WriteText(game / "Effect.snd", R"(<CSoundInstance><CSample><F FileName="effect.ogg"/></CSample></CSoundInstance>)");
        WriteText(game / "Ambience.snd",
                  R"(<CSoundInstance><CSample><F FileName="ambience.wav"/></CSample></CSoundInstance>)");
        SetFileRoots({root.string(), (root / "data").string()});
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        files = std::make_shared<CFileSystem>(Bench::Roots("Game"));
        files->Init(false, false);
        core.host = &host;
        core.fileSystem = files;
        core.platformIndex = 0;
        core.loadXml = [](const std::shared_ptr<IStreamReader>& stream) { return LoadXML(stream.get()); };
        SetEngineCore(&core);
        if (!CreateAudioDevice(files, &core, 0))
            std::abort();
        core.audio = GetAudioDevice();
    }
    ~Fixture() {
        core.audio = nullptr;
        DestroyAudioDevice();
        SetEngineCore(nullptr);
        std::filesystem::remove_all(root);
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The plain load: every PCM byte of the file in a buffer made for it. False on a failed read.
bool LoadPlain(const std::filesystem::path& path, bool vorbis, std::vector<char>& outPcm) {
    if (vorbis) {
        OggVorbis_File file;
        if (ov_fopen(path.c_str(), &file) != 0)
            return false;
        const vorbis_info* info = ov_info(&file, -1);
        const ogg_int64_t frames = ov_pcm_total(&file, -1);
        outPcm = std::vector<char>(static_cast<std::size_t>(frames) * static_cast<std::size_t>(info->channels) * 2);
        std::size_t filled = 0;
        int section = 0;
        while (filled < outPcm.size()) {
            const long got = ov_read(&file, outPcm.data() + filled, static_cast<int>(outPcm.size() - filled), 0, 2, 1,
                                     &section);
            if (got <= 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        ov_clear(&file);
        return filled > 0;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    outPcm = std::vector<char>(static_cast<std::size_t>(std::filesystem::file_size(path)));
    const bool read = std::fread(outPcm.data(), 1, outPcm.size(), file) == outPcm.size();
    std::fclose(file);
    return read;
}

void PlaySoundBesideCopy(benchmark::State& state, const char* script, const char* file) {
    Data();
    CSoundManager manager;
    const std::shared_ptr<CSoundInstance> definition = manager.GetOrLoadSound(script, true);
    if (!definition) {
        state.SkipWithError("the sound script did not load");
        return;
    }
    state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(Data().root / "Game" / file)) / 1024.0;
    const std::filesystem::path path = Data().root / "Game" / file;
    const bool vorbis = path.extension() == ".ogg";
    std::vector<char> pcm;
    double played = 0;
    double copied = 0;
    double plain = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::shared_ptr<CSoundInstance> copy = manager.PlaySound(script);
        played += Seconds(start);
        benchmark::DoNotOptimize(copy.get());
        manager.StopAllSounds();
        copy.reset();

        start = std::chrono::steady_clock::now();
        copy = manager.PlayCopyOf(definition);
        copied += Seconds(start);
        benchmark::DoNotOptimize(copy.get());
        manager.StopAllSounds();
        copy.reset();

        start = std::chrono::steady_clock::now();
        const bool loaded = LoadPlain(path, vorbis, pcm);
        plain += Seconds(start);
        benchmark::DoNotOptimize(pcm.data());
        if (!loaded) {
            state.SkipWithError("the reference could not read the file");
            return;
        }
    }
    const double calls = static_cast<double>(state.iterations());
    state.counters["play_sound_ms"] = played * 1e3 / calls;
    state.counters["play_copy_of_ms"] = copied * 1e3 / calls;
    state.counters["reference_ms"] = plain * 1e3 / calls;
    state.counters["play_sound_over_reference"] = played / plain;
}

void BM_VorbisEffect(benchmark::State& state) { PlaySoundBesideCopy(state, "Effect.snd", "effect.ogg"); }
void BM_WaveAmbience(benchmark::State& state) { PlaySoundBesideCopy(state, "Ambience.snd", "ambience.wav"); }

BENCHMARK(BM_VorbisEffect)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_WaveAmbience)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
} // namespace Velto
