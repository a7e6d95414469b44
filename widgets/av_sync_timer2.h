#pragma once
// CAVSyncTimer2: the clock of a movie panel's own soundtrack. It reads the playing
// position of the soundtrack's voice, shifted by an offset, and stands still (never
// stepping back) while the sound is gone, stopped or its voice cannot be read.
#include "core/av_sync_timer_interface.h"

#include <memory>

namespace Velto {

class CSoundInstance;

class CAVSyncTimer2 : public IAVSyncTimer {
public:
    CAVSyncTimer2(float offset, std::weak_ptr<CSoundInstance> soundtrack);

    // max(offset + the last position read, 0).
    float GetTime() override;
    // False while the audio device is interrupted; else while the soundtrack lives.
    bool IsRunning() override;

private:
    float offset_;
    std::weak_ptr<CSoundInstance> soundtrack_;
    float lastTime_ = 0.0f;
};

} // namespace Velto
