#pragma once
// What the scripts call on the classic item system (classes of game/): the one inventory,
// items, the item objects that stand for them in scenes, and item boxes. Items pass through
// these interfaces as hierarchy objects; a non-item is treated as no item.
#include "scripting/targets/script_target.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CHierarchyObject2D;

inline const CNamedClass kInventoryClass("CInventory");
inline const CNamedClass kItemClass("CItem");
inline const CNamedClass kItemObjectClass("CItemObject");
inline const CNamedClass kItemBoxClass("CItemBox");

// A request to collect an item from the world.
struct ItemEventRecord {
    // Into the bar at once, no flight.
    static constexpr std::uint32_t kAtOnce = 2;
    // Flown in with the inventory's drop animation, from the cursor position.
    static constexpr std::uint32_t kDropAnimation = 4;
    // Presented in the inventory's item panel first.
    static constexpr std::uint32_t kPresentInPanel = 8;
    // The texture name is set.
    static constexpr std::uint32_t kCustomTexture = 16;

    std::uint32_t flags = 0;
    // The object the item comes from; may be empty.
    std::shared_ptr<CHierarchyObject2D> source;
    std::string textureName;
};

class IItemTarget {
public:
    // "Collectable": whether the item may be in the inventory.
    virtual bool IsCollectable() const = 0;
    // False when the item went nowhere (no inventory, used up, refused).
    virtual bool Collect(const ItemEventRecord& request) = 0;
    // "Object state": 0 on the map, 1 in a slot, 2 carried, -1 used up.
    virtual std::int32_t GetObjectState() const = 0;
    // Made of parts: all parts there; otherwise at least one copy collected.
    virtual bool IsComplete() const = 0;
    // "Item name".
    virtual std::string GetItemName() const = 0;

protected:
    ~IItemTarget() = default;
};

class IItemObjectTarget {
public:
    // The item the object stands for; empty when its reference does not resolve.
    virtual std::shared_ptr<CHierarchyObject> GetObjectItem() const = 0;
    // At once: without a flight.
    virtual void Pickup(bool atOnce) = 0;

protected:
    ~IItemObjectTarget() = default;
};

class IItemBoxTarget {
public:
    // The box takes the item out of the inventory (a carried item goes back into the bar
    // first) and shows it; false when it refuses the item.
    virtual bool InsertItemIntoBox(const std::shared_ptr<CHierarchyObject>& item) = 0;
    // Empty when the box holds nothing.
    virtual std::shared_ptr<CHierarchyObject> GetBoxItem() const = 0;
    // The inserted item's name and "Good Item Pattern Name", both non-empty, agree over the
    // length of the shorter; false for an empty box.
    virtual bool HoldsFittingItem() const = 0;

protected:
    ~IItemBoxTarget() = default;
};

// The bar's operations keep the inventory's own names; those that pass items are named apart
// from the inventory's typed ones.
class IInventoryTarget {
public:
    // The item taken out of the bar and carried on the cursor; empty when none.
    virtual std::shared_ptr<CHierarchyObject> GetCarriedItem() const = 0;
    // The static item takes the place of the carried one; true when they were swapped.
    virtual bool InsertItem(const std::shared_ptr<CHierarchyObject>& item) = 0;
    // The item leaves the inventory (used up or taken away); nothing for an empty pointer.
    virtual void RemoveItemFromInventory(const std::shared_ptr<CHierarchyObject>& item) = 0;
    // The carried item goes back into the bar.
    virtual void DropCarriedItem() = 0;
    // Blocks are counted per object: adding a blocker twice counts once, removing one that
    // is none changes nothing.
    virtual void AddBlocker(const std::shared_ptr<CHierarchyObject>& object) = 0;
    virtual void RemoveBlocker(const std::shared_ptr<CHierarchyObject>& object) = 0;
    virtual void Close() = 0;
    // Ignored while blocked, while auto-hiding is off, or when the frozen state stays.
    virtual void Freeze(bool freeze, bool asSlidedIn) = 0;
    // The bar's auto-hiding: false keeps it open.
    virtual void SetCanBeClosed(bool canBeClosed) = 0;
    // The selection mode, set when an item is taken out of the bar and when it is released.
    virtual std::int32_t GetState() const = 0;
    // The "Item panel" that presents a newly obtained item; empty when none.
    virtual std::shared_ptr<CHierarchyObject> GetItemPanel() const = 0;
    // Whether the player may drop the carried item.
    virtual void SetItemDropAllowed(bool allowed) = 0;

protected:
    ~IInventoryTarget() = default;
};

// The one inventory, held alive while a script uses it.
struct SScriptInventory {
    std::shared_ptr<CHierarchyObject> object;
    IInventoryTarget* target = nullptr;

    explicit operator bool() const { return target != nullptr; }
    IInventoryTarget* operator->() const { return target; }
};

// Empty when no inventory is loaded, or before the game layer has installed its look-up.
SScriptInventory FindScriptInventory();
using InventoryLookup = std::shared_ptr<CHierarchyObject> (*)();
void SetInventoryLookup(InventoryLookup lookup);

// The box's rule: both names non-empty and equal over the length of the shorter one.
inline bool ItemNameFitsPattern(const std::string& itemName, const std::string& pattern) {
    if (itemName.empty() || pattern.empty())
        return false;
    const std::size_t length = itemName.size() < pattern.size() ? itemName.size() : pattern.size();
    return itemName.compare(0, length, pattern, 0, length) == 0;
}

} // namespace Velto
