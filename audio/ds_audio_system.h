#pragma once
// The audio system over DirectSound: creates the device and the buffers and
// runs the update thread.
#include "audio/audio_system.h"
#include "platform/com/com.h"

namespace Velto {

class IDirectSound;

// The audio thread's stack request and its crash reports.
constexpr std::uint32_t kAudioThreadStack = 0x10000;
constexpr const char* kAudioCrashPattern = "./Out/AudioCrash%03d.txt";

class cDSAudioSystem : public cAudioSystem {
public:
    cDSAudioSystem();
    ~cDSAudioSystem() override;

    bool Initialize(HWND window) override;
    bool Deinitialize() override;
    std::shared_ptr<ISoundControler> LoadSound(const char* path, bool stream) override;
    bool IsInitialised() override;
    void ApplyMasterGain(float gain) override;

    IDirectSound* GetDirectSound() { return directSound_; }

protected:
    // Seams for tests: the device's output, and whether a thread runs the passes.
    virtual HRESULT CreateDirectSound(IDirectSound** outDirectSound);
    virtual bool StartUpdateThread();

private:
    static std::uint32_t UpdateThreadMain(void* argument, Thread* thread);

    IDirectSound* directSound_ = nullptr;
};

// Replays: while set, audio systems initialised from then on play on a clock that only
// AdvanceAudioClock moves, and run their passes there, on its caller's thread, so sounds end
// between the same two frames on every machine.
void SetAudioOnManualClock(bool manual);
// Mixes that many frames of the current audio system's manual clock, then runs one pass;
// false when there is no such system. outMix, when given, takes the mix (interleaved stereo,
// two samples a frame).
bool AdvanceAudioClock(std::uint32_t frames, std::int16_t* outMix = nullptr);
// Frames per second of the current system's output; 0 without one.
std::uint32_t GetAudioOutputRate();

// Every kind gives a cDSAudioSystem; empty when it cannot be made.
std::shared_ptr<IAudioSystem> CreateAudioSystem(int kind);

} // namespace Velto
