#pragma once
// What the scripts ask of the minigames (classes of minigames/).
#include "scripting/targets/script_target.h"

namespace Velto {

inline const CNamedClass kBaseMinigameClass("CBaseMinigame");

class IMinigameTarget {
public:
    // The "Finished" flag.
    virtual bool IsFinished() const = 0;

protected:
    ~IMinigameTarget() = default;
};

} // namespace Velto
