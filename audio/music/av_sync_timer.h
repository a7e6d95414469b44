#pragma once
// The clock a movie with a soundtrack follows: IAVSyncTimer, and CAVSyncTimer, which
// reads the playing position of the music manager's current song, shifted by an offset.
namespace Velto {

class IAVSyncTimer {
public:
    virtual ~IAVSyncTimer() = default;
    // Seconds, never below 0.
    virtual float GetTime() = 0;
    // False once the clock stands still for good; the movie then runs on its own clock.
    virtual bool IsRunning() = 0;
};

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
