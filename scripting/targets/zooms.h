#pragma once
// What the scripts call on the game's zoom classes.
#include "scripting/targets/script_target.h"

namespace Velto {

inline const CNamedClass kZoomSwitcherClass("CZoomSwitcher");

class IZoomSwitcherTarget {
public:
    virtual void OpenZoom() = 0;

protected:
    ~IZoomSwitcherTarget() = default;
};

} // namespace Velto
