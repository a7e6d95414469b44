#pragma once
// What the scripts ask of the minigames (classes of minigames/).
#include "scripting/targets/script_target.h"

namespace Velto {

inline const CNamedClass kBaseMinigameClass("CBaseMinigame");
inline const CNamedClass kStageMinigameClass("CStageMinigame");

class IMinigameTarget {
public:
    // The "Finished" flag.
    virtual bool IsFinished() const = 0;
    // Refused while the minigame's scene is busy or the minigame belongs to another location.
    virtual void Start() = 0;
    // Back to the initial state; a minigame without its own reset only reports that.
    virtual void Reset() = 0;
    // Only an active, not yet finished minigame finishes.
    virtual void Finish() = 0;

protected:
    ~IMinigameTarget() = default;
};

class IStageMinigameTarget {
public:
    // True when a next stage existed and was started.
    virtual bool StartNextStage() = 0;

protected:
    ~IStageMinigameTarget() = default;
};

} // namespace Velto
