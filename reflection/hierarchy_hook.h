#pragma once
// What the reflection layer asks of hierarchy objects, which live a layer
// above it: the hierarchy layer installs the implementation.
#include <cstdint>
#include <memory>

namespace Velto {

class CClassField;
class CRttiClass;

class IHierarchyHook {
public:
    virtual ~IHierarchyHook() = default;
    // The object is of kind CHierarchyObject; one of its fields was changed
    // through a property view.
    virtual void OnNotification(CRttiClass& object, const std::shared_ptr<CClassField>& field) = 0;
    // The tag word of the GUIDs the object's hierarchy makes; 0 outside one.
    virtual std::uint32_t GetGuidTag(const CRttiClass& object) = 0;
};

// Installed once at start-up (null removes it); read from any thread.
void SetHierarchyHook(IHierarchyHook* hook);
IHierarchyHook* GetHierarchyHook();

// Delivers a field change to a hierarchy object (kind "CHierarchyObject");
// other reflected objects are not notified.
void NotifyFieldChanged(CRttiClass& object, const std::shared_ptr<CClassField>& field);
// The hook's tag word for the object, 0 without a hook.
std::uint32_t GuidTagOf(const CRttiClass& object);

} // namespace Velto
