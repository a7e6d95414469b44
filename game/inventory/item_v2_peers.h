#pragma once
// What the zoom closers and the hint search ask of the second item system: an instance's item
// widget and whether that widget is being dragged, what an inventory holds, and a pick-up's
// tests. The item system's classes implement these beside their bases.
#include <memory>
#include <vector>

namespace Velto {

class CHierarchyObject;

class IItemV2InstancePeer {
public:
    // The instance's item widget; with create false none is made, and the answer may be empty.
    virtual std::shared_ptr<CHierarchyObject> GetItemWidget(bool create) = 0;

protected:
    ~IItemV2InstancePeer() = default;
};

class IItemV2WidgetPeer {
public:
    // From the start of its drag (or while a grab moves it) until the drag is finished.
    virtual bool IsDragged() const = 0;

protected:
    ~IItemV2WidgetPeer() = default;
};

// "CItemV2Inventory".
class IItemV2InventoryPeer {
public:
    // Appends the instances held in its slots.
    virtual void CollectHeldInstances(std::vector<std::shared_ptr<CHierarchyObject>>& out) = 0;

protected:
    ~IItemV2InventoryPeer() = default;
};

// "CItemV2Pickup": a scene object that gives an instance when the player picks it up.
class IItemV2PickupPeer {
public:
    // Either test passing means the pick-up can be taken now.
    virtual bool FirstPickupTest() = 0;
    virtual bool SecondPickupTest() = 0;
    virtual std::shared_ptr<CHierarchyObject> GetHeldInstance() const = 0;
    // Hands the held instance to its inventory, as a click on it does; whether it went.
    virtual bool Collect(bool animate) = 0;

protected:
    ~IItemV2PickupPeer() = default;
};

} // namespace Velto
