#pragma once
// What widgets ask of the hint system, which lives in a higher layer; the hint system installs
// the implementation when it exists. Without a hook nothing has anything to hint.
#include <memory>

namespace Velto {

class CHierarchyObject;

class IWidgetsHintHook {
public:
    virtual ~IWidgetsHintHook() = default;
    // Whether the hint logic finds, among the active logic objects under the object, one with
    // something to hint; false for an empty pointer.
    virtual bool HasHintInside(const std::shared_ptr<CHierarchyObject>& object) = 0;
};

// Installed once at start-up; null removes it.
void SetWidgetsHintHook(IWidgetsHintHook* hook);
IWidgetsHintHook* GetWidgetsHintHook();
// The hook's answer, or false without one.
bool WidgetsHasHintInside(const std::shared_ptr<CHierarchyObject>& object);

} // namespace Velto
