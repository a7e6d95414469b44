#pragma once
// What the scripts call on the game's logic and game objects, active elements and
// hierarchy switchers (classes of game/).
#include "scripting/targets/script_target.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velto {

inline const CNamedClass kGameObjectClass("CGameObject");
inline const CNamedClass kActiveElementClass("CActiveElement");
inline const CNamedClass kHierarchySwitcherClass("CHierarchySwitcher");

// kLogicObjectClass names the logic objects (scripting/named_class.h).
class ILogicObjectTarget {
public:
    virtual bool IsActive() const = 0;

protected:
    ~ILogicObjectTarget() = default;
};

class IGameObjectTarget {
public:
    // A minigame starts and pauses through these.
    virtual void EnableInput() = 0;
    virtual void DisableInput() = 0;
    // False forbids the object to glimmer under a hint.
    virtual void SetGlimmerEnabled(bool enabled) = 0;

protected:
    ~IGameObjectTarget() = default;
};

class IActiveElementTarget {
public:
    // False, and nothing changes, for a name the element does not know.
    virtual bool SetState(const std::string& name, bool resize) = 0;
    virtual const std::string& GetStateName() const = 0;
    // Appends "Default", then the name of every state in state order.
    virtual void GetStateNames(std::vector<std::string>& list) const = 0;

protected:
    ~IActiveElementTarget() = default;
};

// "Active" and the switch-on-save mark are bits of the switcher's flags word, read and
// written as such.
class IHierarchySwitcherTarget {
public:
    virtual void SwitchToTarget() = 0;

protected:
    ~IHierarchySwitcherTarget() = default;
};

} // namespace Velto
