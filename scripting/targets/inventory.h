#pragma once
// What the scripts ask of the game's inventory, its items and item boxes (classes of game/).
#include "scripting/targets/script_target.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

inline const CNamedClass kInventoryClass("CInventory");
inline const CNamedClass kItemClass("CItem");
inline const CNamedClass kItemBoxClass("CItemBox");

class IItemTarget {
public:
    // -1 used up, 0 on the map, 1 in an inventory slot, 2 taken out of the bar.
    virtual std::int32_t GetObjectState() const = 0;
    virtual bool IsComplete() const = 0;

protected:
    ~IItemTarget() = default;
};

class IInventoryTarget {
public:
    // The item the player has taken out of the bar; empty when none.
    virtual std::shared_ptr<CHierarchyObject> GetCarriedItem() const = 0;

protected:
    ~IInventoryTarget() = default;
};

class IItemBoxTarget {
public:
    // Empty when the box holds nothing.
    virtual std::shared_ptr<CHierarchyObject> GetInsertedItem() const = 0;
    // An item is inserted and its name fits the box's "Good Item Pattern Name".
    virtual bool HoldsFittingItem() const = 0;

protected:
    ~IItemBoxTarget() = default;
};

// The box's rule: both names non-empty and equal over the length of the shorter one.
inline bool ItemNameFitsPattern(const std::string& itemName, const std::string& pattern) {
    if (itemName.empty() || pattern.empty())
        return false;
    const std::size_t length = itemName.size() < pattern.size() ? itemName.size() : pattern.size();
    return itemName.compare(0, length, pattern, 0, length) == 0;
}

// The game's one inventory, handed out by a source the game installs; empty while none is
// loaded or no source is installed.
using InventoryTargetSource = std::shared_ptr<CHierarchyObject> (*)();

inline InventoryTargetSource& InventoryTargetSourceSlot() {
    static InventoryTargetSource source = nullptr;
    return source;
}

inline std::shared_ptr<CHierarchyObject> GetInventoryObject() {
    const InventoryTargetSource source = InventoryTargetSourceSlot();
    return source != nullptr ? source() : nullptr;
}

} // namespace Velto
