#pragma once
// What the scripts call on the game's zoom classes.
#include "scripting/targets/script_target.h"

#include <cstdint>

namespace Velto {

inline const CNamedClass kZoomSwitcherClass("CZoomSwitcher");
inline const CNamedClass kZoomContentClass("CZoomContent");
inline const CNamedClass kCutsceneInvokerClass("CCutsceneInvoker");
inline const CNamedClass kFullscreenZoomLogicClass("CFullscreenZoomLogic");

class IZoomSwitcherTarget {
public:
    virtual void OpenZoom() = 0;

protected:
    ~IZoomSwitcherTarget() = default;
};

// Whether the content is open now is its widget visibility, which the forced-shown flag
// turns on.
class IZoomContentTarget {
public:
    // The "Expired Counter" is 0, opened or not.
    virtual bool IsExpired() const = 0;
    // The "Shown" flag.
    virtual bool WasShown() const = 0;
    virtual bool IsForcedShown() const = 0;
    virtual void SetForcedShown(bool forced) = 0;
    // A counter above 0 goes down by one; at 0 the content hides and runs "OnExpired".
    virtual void DecExpiredCounter() = 0;
    // "OnExpired" without counting, when exactly one use is left.
    virtual void FireLastUse() = 0;

protected:
    ~IZoomContentTarget() = default;
};

// The use counter of a full-screen zoom; -1 never expires.
class IFullscreenZoomLogicTarget {
public:
    virtual void DecrementCounter() = 0;
    virtual std::int32_t GetExpiredCounter() const = 0;

protected:
    ~IFullscreenZoomLogicTarget() = default;
};

class ICutsceneInvokerTarget {
public:
    // The "Already played" flag.
    virtual bool IsAlreadyPlayed() const = 0;
    // Nothing while the cut scene plays.
    virtual void Start() = 0;

protected:
    ~ICutsceneInvokerTarget() = default;
};

} // namespace Velto
