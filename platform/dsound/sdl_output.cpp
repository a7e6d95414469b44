/*
 * Plays the mix through SDL, whose audio callback pulls frames from the mixer on SDL's own thread.
 * Open takes a reference on the audio subsystem, opens a stereo 16-bit device at the mixer's rate
 * and starts it; Close undoes this in reverse. The mixer pointer is handed to SDL, so the mixer
 * must live until the device is closed.
 */
#include "platform/dsound/sound_mixer.h"
#include "platform/dsound/sound_output.h"

#include <SDL.h>

namespace Velto {

namespace {

// About 10 ms at 48 kHz: the play cursor moves in steps of this many frames.
constexpr Uint16 kDeviceFrames = 512;

class SdlOutput final : public SoundOutput {
public:
    bool Open(SoundMixer& mixer) override {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        SDL_AudioSpec wanted{};
        wanted.freq = static_cast<int>(mixer.OutputRate());
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = kDeviceFrames;
        wanted.callback = &SdlOutput::Pull;
        wanted.userdata = &mixer;
        SDL_AudioSpec obtained{};
        // No allowed changes: SDL converts to whatever the hardware takes.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device_ == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // SDL opens devices paused; without this the callback would never run.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void Close() override {
        if (device_ == 0)
            return;
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    ~SdlOutput() override { Close(); }

private:
    static void SDLCALL Pull(void* userdata, Uint8* stream, int length) {
        auto* mixer = static_cast<SoundMixer*>(userdata);
        // SDL counts bytes and a stereo 16-bit frame takes 4, so 2048 bytes ask for 512 frames.
        mixer->Mix(static_cast<DWORD>(length / 4), reinterpret_cast<std::int16_t*>(stream));
    }

    SDL_AudioDeviceID device_ = 0;
};

} // namespace

std::unique_ptr<SoundOutput> CreateSdlOutput() { return std::make_unique<SdlOutput>(); }

} // namespace Velto
