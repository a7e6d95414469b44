#include "game/items2/item_v2_inventory.h"

#include <array>

namespace Velto {

std::weak_ptr<CItemV2Inventory>* CItemV2Inventory::RegistryEntry(int kind) {
    // Main thread only. Weak: an inventory that goes leaves an empty entry.
    static std::array<std::weak_ptr<CItemV2Inventory>, kKinds> registry;
    return kind >= 0 && kind < kKinds ? &registry[static_cast<std::size_t>(kind)] : nullptr;
}

std::shared_ptr<CItemV2Inventory> CItemV2Inventory::GetRegisteredInventory(int kind) {
    const std::weak_ptr<CItemV2Inventory>* entry = RegistryEntry(kind);
    return entry != nullptr ? entry->lock() : nullptr;
}

} // namespace Velto
