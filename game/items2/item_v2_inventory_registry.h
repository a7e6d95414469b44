#pragma once
// The item inventories of the second item system by kind: 0 the standard item inventory,
// 1 the interactive hidden-object list, 2 the tool inventory. An inventory registers itself
// under its kind; owners hand it their instance through IItemV2Collector.
#include <memory>

namespace Velto {

class CHierarchyObject;
class CItemV2Instance;

class IItemV2Collector {
public:
    // Puts the instance into a slot that takes it; whether it did.
    virtual bool CollectItem(const std::shared_ptr<CItemV2Instance>& instance, bool animate) = 0;

protected:
    ~IItemV2Collector() = default;
};

inline constexpr int kItemV2InventoryKinds = 3;

// Empty outside 0 .. 2 and while none lives under the kind.
std::shared_ptr<CHierarchyObject> GetRegisteredInventory(int kind);
// Nothing outside 0 .. 2; an empty inventory clears the kind.
void SetRegisteredInventory(int kind, const std::shared_ptr<CHierarchyObject>& inventory);

} // namespace Velto
