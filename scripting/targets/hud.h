#pragma once
// What the scripts ask of the game's HUD classes: tutorial steps.
#include "scripting/targets/script_target.h"

namespace Velto {

inline const CNamedClass kTutorialObjectClass("CTutorialObject");

class ITutorialObjectTarget {
public:
    // The step is showing (the object is visible).
    virtual bool IsTutorialShown() const = 0;
    // Its "Tutorial finished" flag.
    virtual bool IsTutorialFinished() const = 0;

protected:
    ~ITutorialObjectTarget() = default;
};

} // namespace Velto
