#pragma once
// What the zoom closers ask of the second item system: an instance's item widget and whether
// that widget is being dragged. The item system's classes implement these beside their bases.
#include <memory>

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

} // namespace Velto
