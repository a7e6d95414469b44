#pragma once
// What the scripts call on the classes of the second item system.
#include "scripting/targets/script_target.h"

#include <memory>

namespace Velto {

inline const CNamedClass kItemV2OwnerClass("CItemV2Owner");
inline const CNamedClass kItemV2DefClass("CItemV2Def");
inline const CNamedClass kItemV2InstanceClass("CItemV2Instance");
inline const CNamedClass kItemV2InventoryClass("CItemV2Inventory");
inline const CNamedClass kItemV2WidgetClass("CItemV2Widget");
inline const CNamedClass kIHOSInstanceClass("CIHOSInstance");
inline const CNamedClass kIHOSInventoryClass("CIHOSInventory");

class IItemV2OwnerTarget {
public:
    virtual void SetActive(bool active) = 0;
    // Takes the instance when it accepts it (it becomes the instance's owner and places its
    // widget, flown in when `fly`); whether it took it.
    virtual bool TakeInstance(const std::shared_ptr<CHierarchyObject>& instance, bool fly) = 0;
    // With a definition and a held instance: the held instance keeps its name, GUID and the
    // scripts' references to it and takes the definition (a new instance of the definition is
    // made, trades definitions with it and is destroyed again), then "OnItemRedefined" fires;
    // whether the held instance took it.
    virtual bool Redefine(const std::shared_ptr<CHierarchyObject>& definition) = 0;

protected:
    ~IItemV2OwnerTarget() = default;
};

class IItemV2InstanceTarget {
public:
    // The instance's "CItemV2Def"; empty when its reference does not resolve.
    virtual std::shared_ptr<CHierarchyObject> GetDefinition() const = 0;
    // Its "CItemV2Widget"; with create a missing one is made as its child "__ItemV2Widget".
    virtual std::shared_ptr<CHierarchyObject> GetWidget(bool create) = 0;
    // Its current "CItemV2Owner"; empty when none.
    virtual std::shared_ptr<CHierarchyObject> GetOwner() const = 0;
    // Stops being dragged or selected, leaves its owner, and it and its widget are deleted.
    virtual void Dispose() = 0;

protected:
    ~IItemV2InstanceTarget() = default;
};

class IItemV2DefTarget {
public:
    // A new, counted "CItemV2Instance" of the definition; empty when its instance limit is
    // reached or the new instance refused the definition (it is deleted again then).
    virtual std::shared_ptr<CHierarchyObject> CreateInstance() = 0;
    // The "CItemV2Inventory" registered for the definition's kind; empty when none is.
    virtual std::shared_ptr<CHierarchyObject> GetDefaultInventory() const = 0;

protected:
    ~IItemV2DefTarget() = default;
};

class IItemV2InventoryTarget {
public:
    // Puts the instance into the slots layout; false at once when not ready or without one.
    virtual bool TakeInstance(const std::shared_ptr<CHierarchyObject>& instance, bool fly) = 0;
    // The first slot ("CItemV2Owner") whose held instance has the definition; empty when
    // none or when the inventory is not ready.
    virtual std::shared_ptr<CHierarchyObject> FindOwnerOfDefinition(
        const std::shared_ptr<CHierarchyObject>& definition) = 0;

protected:
    ~IItemV2InventoryTarget() = default;
};

// An interactive hidden-object scene.
class IIHOSInstanceTarget {
public:
    // False while running or finished, in an editor hierarchy, or when its own "Conditions"
    // fail; otherwise it starts and answers whether it did.
    virtual bool TryStart() = 0;
    // "OnFinishing", "OnFinished" and the sound "IHOS_Finishing".
    virtual void Finish() = 0;

protected:
    ~IIHOSInstanceTarget() = default;
};

// The inventory that lists the items of an interactive hidden-object scene.
class IIHOSInventoryTarget {
public:
    // When it plays a scene through a slots layout: forgets both, finishes the scene, hands
    // the layout back and hides itself; otherwise nothing.
    virtual void FinishCurrentInstance() = 0;

protected:
    ~IIHOSInventoryTarget() = default;
};

// The instance the player holds (the dragged one, else the selected one), handed out by a
// source the item system installs; empty when none is held or no source is installed.
using HeldItemV2Source = std::shared_ptr<CHierarchyObject> (*)();

inline HeldItemV2Source& HeldItemV2SourceSlot() {
    static HeldItemV2Source source = nullptr;
    return source;
}

inline std::shared_ptr<CHierarchyObject> GetHeldItemV2() {
    const HeldItemV2Source source = HeldItemV2SourceSlot();
    return source != nullptr ? source() : nullptr;
}

// Whether the widgets of dragged items show with the cursor; off while a cursor animation
// stands in for the cursor. One flag for the process.
inline bool& ItemV2CursorFlagSlot() {
    static bool shown = true;
    return shown;
}

inline void SetItemV2CursorFlag(bool shown) { ItemV2CursorFlagSlot() = shown; }
inline bool GetItemV2CursorFlag() { return ItemV2CursorFlagSlot(); }

} // namespace Velto
