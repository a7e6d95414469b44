#pragma once
// What the hidden-object switcher asks of the two kinds of hidden-object instances, which the
// hidden-object code and the interactive hidden-object scenes build later: "CHOInstance"
// implements IHOInstancePeer and "CIHOSInstance" IIHOSInstancePeer beside their hierarchy
// objects, and the switcher finds them by cast.
#include <cstdint>

namespace Velto {

class IHOInstancePeer {
public:
    virtual ~IHOInstancePeer() = default;
    // Running, or its "LaunchOnEnter" flag is set.
    virtual bool IsRunningOrLaunchOnEnter() const = 0;
    // "Order Number".
    virtual std::int32_t GetOrderNumber() const = 0;
    // "FoundItems" has reached "RealHoItemsToFound".
    virtual bool IsCompleted() const = 0;
    // Its "Extras Instance" flag equals whether its scene's game content is the extras one.
    virtual bool MatchesGameContent() const = 0;
    virtual void StartHoGame() = 0;
};

class IIHOSInstancePeer {
public:
    virtual ~IIHOSInstancePeer() = default;
    // Not finished, and a start is pending or its "Conditions" hold.
    virtual bool CanStart() const = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsFinished() const = 0;
    // False when finished or running.
    virtual bool Start() = 0;
};

} // namespace Velto
