#pragma once
// What the zoom contents and the HUD ask of the hidden-object scenes, which are built later:
// the active hidden-object inventory, whether an object is a hidden-object instance, and the
// per-frame check. The hidden-object code installs its implementation; until then the slot
// is empty, the contents find no inventory and no instance, and no check runs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CHierarchyObject;

class IHOInventory {
public:
    virtual ~IHOInventory() = default;
    // Idle, active and its instance not complete: hands its item-list state to its effects.
    virtual void NotifyEffects() = 0;
    // Busy, active and its instance not complete: its effects run what is pending.
    virtual void RunPendingEffects() = 0;
    // The instance it plays now; empty when none.
    virtual std::shared_ptr<CHierarchyObject> GetCurrentInstance() { return nullptr; }
    // The items of the current instance still to be found; 0 without one. A new instance may
    // answer a huge count until it has chosen its items, and the count may go below zero.
    virtual std::int32_t GetRemainingItemCount() { return 0; }
    // One of the current instance's items still to find, chosen at random and found as if the
    // player had clicked it; empty when there is none.
    virtual std::shared_ptr<CHierarchyObject> FindRandomItem() { return nullptr; }
    // What a minigame played inside the instance asks of the item list. The panel slides in
    // or out; the visuals switch lets found items fly to the list.
    virtual void ShowPanel() {}
    virtual void HidePanel() {}
    virtual void SetHOVisualsEnabled(bool /*enabled*/) {}
    // Ends the current instance with the animated hide of the panel.
    virtual void FinishInstanceAnimated() {}
};

class IHiddenObjectService {
public:
    virtual ~IHiddenObjectService() = default;
    // The first hidden-object inventory that reports itself active; null when none.
    virtual IHOInventory* GetActiveHOInventory() = 0;
    // The object's class is "CHOInstance" or derives from it.
    virtual bool IsHOInstance(const CHierarchyObject& object) = 0;
    // The loaded interactive hidden-object instances ("CIHOSInstance"); empty past the end.
    virtual std::size_t GetRegisteredIHOSInstanceCount() { return 0; }
    virtual std::shared_ptr<CHierarchyObject> GetRegisteredIHOSInstance(std::size_t /*index*/) { return nullptr; }
    // The registered hidden-object instances ("CHOInstance"), in registry order.
    virtual std::vector<std::shared_ptr<CHierarchyObject>> GetRegisteredHOInstances() { return {}; }
    // The same one by one, for callers that make no list: an instance no longer owned is
    // empty in its place.
    virtual std::size_t GetRegisteredHOInstanceCount() { return GetRegisteredHOInstances().size(); }
    virtual std::shared_ptr<CHierarchyObject> GetRegisteredHOInstance(std::size_t index) {
        const std::vector<std::shared_ptr<CHierarchyObject>> all = GetRegisteredHOInstances();
        return index < all.size() ? all[index] : nullptr;
    }
    // Once a frame, from the HUD's update: a pending rebuild of the hidden-object state runs,
    // then every loaded hidden-object instance checks itself.
    virtual void RunFrameCheck() {}
};

// Null while none is installed; the installer clears the slot before it goes away.
IHiddenObjectService* GetHiddenObjectService();
void SetHiddenObjectService(IHiddenObjectService* service);

} // namespace Velto
