#pragma once
// What the scripts call on the classes of hidden-object games.
#include "scripting/targets/script_target.h"

#include <memory>
#include <vector>

namespace Velto {

class IHierarchy;

inline const CNamedClass kHOItemBaseClass("CHOItemBase");
inline const CNamedClass kHOInstanceClass("CHOInstance");

class IHOItemTarget {
public:
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;

protected:
    ~IHOItemTarget() = default;
};

class IHOInstanceTarget {
public:
    // The objects found (with the extra count when asked) reach the number required.
    virtual bool IsComplete(bool withExtra) const = 0;
    // While active (being played) or already flagged only marks the reset as pending;
    // otherwise clears its found count, play state and flags and resets its items.
    virtual void Reset() = 0;

protected:
    ~IHOInstanceTarget() = default;
};

// The current instance of the active hidden-object inventory, handed out by a source the
// hidden-object code installs; empty when no inventory is active, it has no current
// instance, or no source is installed.
using CurrentHOInstanceSource = std::shared_ptr<CHierarchyObject> (*)();

inline CurrentHOInstanceSource& CurrentHOInstanceSourceSlot() {
    static CurrentHOInstanceSource source = nullptr;
    return source;
}

inline std::shared_ptr<CHierarchyObject> GetCurrentHOInstance() {
    const CurrentHOInstanceSource source = CurrentHOInstanceSourceSlot();
    return source != nullptr ? source() : nullptr;
}

// The loaded hidden-object instances ("CHOInstance"), handed out by a source the
// hidden-object code installs; none while no source is installed.
using LoadedHOInstancesSource = std::vector<std::shared_ptr<CHierarchyObject>> (*)();

inline LoadedHOInstancesSource& LoadedHOInstancesSourceSlot() {
    static LoadedHOInstancesSource source = nullptr;
    return source;
}

// Resets every loaded instance that lives in the hierarchy; whether one did.
bool ResetHOInstancesOfHierarchy(const IHierarchy* hierarchy);

} // namespace Velto
