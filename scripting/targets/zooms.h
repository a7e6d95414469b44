#pragma once
// What the scripts call on the game's zoom classes.
#include "scripting/targets/script_target.h"

namespace Velto {

inline const CNamedClass kZoomSwitcherClass("CZoomSwitcher");
inline const CNamedClass kZoomContentClass("CZoomContent");
inline const CNamedClass kCutsceneInvokerClass("CCutsceneInvoker");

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

protected:
    ~IZoomContentTarget() = default;
};

class ICutsceneInvokerTarget {
public:
    // The "Already played" flag.
    virtual bool IsAlreadyPlayed() const = 0;

protected:
    ~ICutsceneInvokerTarget() = default;
};

} // namespace Velto
