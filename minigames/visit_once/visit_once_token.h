#pragma once
// CVisitOnceMGToken: the piece walked over the visit-once graph. Dragged, it follows the
// link nearest the pointer's direction and completes the move past half way (or on a flick);
// a click on a linked slot sends it there. Toward a visited or closed slot it starts, turns
// back short of its own slot's reach and returns, and the board fires its refusal event.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CVisitOnceMGSlot;

class CVisitOnceMGToken : public CPanel {
public:
    static constexpr float kDefaultSpeed = 400.0f;
    static constexpr float kDeadZone = 15.0f;
    static constexpr float kBounceReach = 10.0f;
    static constexpr float kBlockedCoolDown = 0.5f;
    static constexpr float kFlickMotion = 100.0f;
    static constexpr std::int32_t kOverCursorLayer = 6;

    CVisitOnceMGToken();
    ~CVisitOnceMGToken() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnCreated(bool createdWhileLoading) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;

    bool CanMove() const;
    std::shared_ptr<CVisitOnceMGSlot> GetCurrentSlot() const { return currentSlot_.Lock(); }
    // Visits the new slot.
    void SetCurrentSlot(const std::shared_ptr<CVisitOnceMGSlot>& slot);
    void StopMove();
    void MoveToSlot(const std::shared_ptr<CVisitOnceMGSlot>& slot);
    std::shared_ptr<CVisitOnceMGSlot> FindLinkInDirection(const vec2& point);
    void ClearDragging() { dragging_ = false; }

    bool IsMoving() const { return moving_; }
    bool IsBouncing() const { return bouncing_; }
    bool IsDragging() const { return dragging_; }
    float GetSpeed() const { return speed_; }
    std::shared_ptr<CVisitOnceMGSlot> GetTargetSlot() const { return target_.lock(); }

private:
    void Arrive(const std::shared_ptr<CVisitOnceMGSlot>& target);
    // Fires the board's refusal events for a visited or closed slot.
    static void FireRefusal(const std::shared_ptr<CVisitOnceMGSlot>& from, const std::shared_ptr<CVisitOnceMGSlot>& at);

    reference_ptr<CVisitOnceMGSlot> currentSlot_;
    float speed_ = kDefaultSpeed;
    bool moving_ = false;
    bool bouncing_ = false;
    bool dragging_ = false;
    bool hasDragPosition_ = false;
    vec2 dragPosition_;
    std::weak_ptr<CVisitOnceMGSlot> target_;
    std::int32_t overCursor_ = 0;
    float coolDown_ = 0.0f;
    vec2 dragMotion_;
};

} // namespace Velto
