#pragma once
// What the scripts call on the classes of the second item system.
#include "scripting/targets/script_target.h"

#include <memory>

namespace Velto {

inline const CNamedClass kItemV2OwnerClass("CItemV2Owner");
inline const CNamedClass kItemV2DefClass("CItemV2Def");
inline const CNamedClass kItemV2InstanceClass("CItemV2Instance");

class IItemV2OwnerTarget {
public:
    virtual void SetActive(bool active) = 0;

protected:
    ~IItemV2OwnerTarget() = default;
};

class IItemV2InstanceTarget {
public:
    // The instance's "CItemV2Def"; empty when its reference does not resolve.
    virtual std::shared_ptr<CHierarchyObject> GetDefinition() const = 0;

protected:
    ~IItemV2InstanceTarget() = default;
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
