#pragma once
// CDragWidget: a widget the player drags anywhere and that stays where it is dropped. It
// lights up (runs "OnLightUp") while it is hovered, pressed or dragged and turns off (runs
// "OnTurnOff") once none of these holds, each in the update after the change. The tool box
// uses one as its handle.
#include "widgets/widget.h"

#include <cstdint>
#include <set>

namespace Velto {

class CDragWidget : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void DragStart(SDragGestureEventInfo& info) override;
    // Moves to the pointer as an update does.
    void DragEnd(SDragGestureEventInfo& info) override;
    // Stays where the last update put it.
    void DragCancel(SDragGestureEventInfo& info) override;
    // Only press touches (kind 8) count.
    void SimpleTouchStart(SGestureEventInfo& info) override;
    void SimpleTouchEnd(SGestureEventInfo& info) override;
    void SimpleTouchCancel(SGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    bool IsLit() const { return lit_; }

private:
    bool lit_ = false;
    bool dragging_ = false;
    bool pressed_ = false;
    bool hovering_ = false;
};

} // namespace Velto
