// Mixing cost of the DirectSound layer: 10 s of 48 kHz stereo output with one
// voice and with 64, at mixed rates and pitches. The counters give CPU time per
// second of audio and, for the many-voice run, per voice.
#include "platform/dsound/dsound.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Velto;

constexpr DWORD kRate = 48000;
constexpr DWORD kSeconds = 10;
constexpr DWORD kDeviceFrames = 512;

IDirectSoundBuffer* MakeVoice(IDirectSound* device, int index) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(index % 3 == 0 ? 1 : 2);
    format.wBitsPerSample = 16;
    // Half the voices at the output rate, the rest resampled from 44.1 or 22.05 kHz.
    format.nSamplesPerSec = index % 2 == 0 ? kRate : (index % 4 == 1 ? 44100 : 22050);
    format.nBlockAlign = static_cast<WORD>(format.nChannels * 2);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    DSBUFFERDESC description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
    description.dwBufferBytes = format.nSamplesPerSec * format.nBlockAlign;
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    device->CreateSoundBuffer(&description, &buffer, nullptr);
    void* pointer = nullptr;
    DWORD bytes = 0;
    buffer->Lock(0, 0, &pointer, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    auto* samples = static_cast<std::int16_t*>(pointer);
    for (DWORD i = 0; i < bytes / 2; ++i)
        samples[i] = static_cast<std::int16_t>((i * 2654435761u) >> 20);
    buffer->Unlock(pointer, bytes, nullptr, 0);
    buffer->SetVolume(-600 - index * 10);
    buffer->SetPan((index % 5 - 2) * 1000);
    // A quarter of the voices pitched.
    if (index % 4 == 3)
        buffer->SetFrequency(format.nSamplesPerSec * 3 / 2);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    return buffer;
}

void MixTenSeconds(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    SetSoundOutputRate(kRate);
    IDirectSound* device = nullptr;
    CreateDirectSoundOn(SoundOutputKind::ManualClock, &device);
    std::vector<IDirectSoundBuffer*> buffers;
    for (int i = 0; i < voices; ++i)
        buffers.push_back(MakeVoice(device, i));
    std::vector<std::int16_t> mix(kDeviceFrames * 2);
    for (auto _ : state) {
        for (DWORD done = 0; done < kRate * kSeconds; done += kDeviceFrames)
            device->AdvanceClock(kDeviceFrames, mix.data());
        benchmark::DoNotOptimize(mix.data());
    }
    // CPU seconds per second of audio, and per voice-second: compare the 64-voice run with the one-voice run.
    state.counters["cpu_per_audio_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cpu_per_audio_second_per_voice"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSeconds * voices,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (IDirectSoundBuffer* buffer : buffers)
        buffer->Release();
    device->Release();
}

BENCHMARK(MixTenSeconds)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
