#pragma once
// CInventoryGrabWidget: the handle by which the pointer opens the inventory bar. A click
// toggles the bar, a drag pulls it open or pushes it shut. It knows its target only by the
// reference "Inventory" and reaches it only through the target's registered functions, so
// any object registering the same names serves.
#include "reflection/function.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <set>

namespace Velto {

class CInventoryGrabWidget : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CInventoryGrabWidget();
    ~CInventoryGrabWidget() override;

    // Binds the target's functions once; a target made later stays unbound.
    void OnLoaded() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    // Ends as a released drag does.
    void DragCancel(SDragGestureEventInfo& info) override;
    // Closes a bar at least half open, else opens it for the auto-hide delay.
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    reference_ptr<CHierarchyObject> target;

private:
    using DragFunction = Function<void(SDragGestureEventInfo*, std::shared_ptr<CWidget>)>;
    void CallDrag(const DragFunction& function, SDragGestureEventInfo& info);

    Function<void()> timedOpen_;
    Function<void()> close_;
    Function<float()> openProgress_;
    DragFunction dragStart_;
    DragFunction dragUpdate_;
    DragFunction dragEnd_;
};

} // namespace Velto
