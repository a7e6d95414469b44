#pragma once
// The clock a movie with a soundtrack follows: IAVSyncTimer, and CAVSyncTimer, which
// reads the playing position of the music manager's current song, shifted by an offset.
#include "core/av_sync_timer_interface.h"

namespace Velto {

class CAVSyncTimer : public IAVSyncTimer {
public:
    explicit CAVSyncTimer(float offset) : offset_(offset) {}

    // The current song's position + the offset, at least 0; 0 without a music manager.
    float GetTime() override;
    // While the engine's audio device is not paused.
    bool IsRunning() override;

private:
    float offset_;
};

} // namespace Velto
