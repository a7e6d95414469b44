#pragma once
// What the scripts ask of the minigames (classes of minigames/).
#include "scripting/targets/script_target.h"

#include <cstdint>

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
    // What a hidden-object instance asks of the minigame loaded into its scene; the minigame
    // base answers them.
    // A minigame played in the hidden-object style (its items shown in the item list).
    virtual bool IsHOMinigame() const { return false; }
    virtual bool IsTimeFrozen() const { return false; }
    virtual std::int32_t GetElapsedTime() { return 0; }
    // Hides (true) or shows (false) the hidden-object visuals over the minigame.
    virtual void SetHOVisuals(bool /*hidden*/) {}
    // The instance's list is complete; the instance is left unfinished.
    virtual void OnHOWin() {}
    virtual void OnHOSuspend() {}
    // Whether the hidden-object game may finish now (a hidden-object minigame: paused or won).
    virtual bool MayFinish() const { return true; }
    // The step a minigame runs when the hidden-object list it sits in finishes its pending start.
    virtual void BeforeFinishAnimations() {}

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
