#include "game/items2/item_v2_inventory_registry.h"

#include "hierarchy/hierarchy_object.h"

#include <array>

namespace Velto {
namespace {

// Main thread only. Weak: an inventory that goes leaves no dangling entry.
std::array<std::weak_ptr<CHierarchyObject>, kItemV2InventoryKinds>& Inventories() {
    static std::array<std::weak_ptr<CHierarchyObject>, kItemV2InventoryKinds> inventories;
    return inventories;
}

bool IsKind(int kind) { return kind >= 0 && kind < kItemV2InventoryKinds; }

} // namespace

std::shared_ptr<CHierarchyObject> GetRegisteredInventory(int kind) {
    return IsKind(kind) ? Inventories()[static_cast<std::size_t>(kind)].lock() : nullptr;
}

void SetRegisteredInventory(int kind, const std::shared_ptr<CHierarchyObject>& inventory) {
    if (IsKind(kind))
        Inventories()[static_cast<std::size_t>(kind)] = inventory;
}

} // namespace Velto
