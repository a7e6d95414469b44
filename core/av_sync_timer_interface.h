#pragma once
// IAVSyncTimer: the clock a movie with a soundtrack follows. The music layer
// implements it; the drawables below that layer only pass it on.
namespace Velto {

class IAVSyncTimer {
public:
    virtual ~IAVSyncTimer() = default;
    // Seconds, never below 0.
    virtual float GetTime() = 0;
    // False once the clock stands still for good; the movie then runs on its own clock.
    virtual bool IsRunning() = 0;
};

} // namespace Velto
