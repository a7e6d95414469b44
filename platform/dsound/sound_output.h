#pragma once
// Where a device's mix goes: an SDL2 audio device, nowhere at wall-clock pace,
// or nowhere until a test advances the clock.
#include "platform/dsound/dsound.h"

#include <memory>

namespace Velto {

class SoundMixer;

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts pulling from the mixer; false when the output cannot run.
    virtual bool Open(SoundMixer& mixer) = 0;
    // Stops pulling; the mixer is not called after this returns.
    virtual void Close() = 0;
};

std::unique_ptr<SoundOutput> CreateSdlOutput();
std::unique_ptr<SoundOutput> CreateNullOutput();
// Never pulls: the device's AdvanceClock drives the mixer.
std::unique_ptr<SoundOutput> CreateManualClockOutput();

} // namespace Velto
