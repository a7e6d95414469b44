#pragma once
// CToolBox: a panel that slides like a drawer between a hidden and a shown position along its
// own vertical axis. The player pulls and pushes it by a handle (a CDragWidget), toggles it
// by clicking the handle, and a touch anywhere outside closes it. It stacks its visible slot
// roots from its top edge down, takes their height, and opens when a slot is added.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CDragWidget;

class CToolBox : public CPanel {
public:
    enum Motion : std::uint8_t { kIdle = 0, kShowing = 1, kHiding = 2 };

    CToolBox();

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Always true. Instant: at once, with the event; otherwise a slide from where the box
    // is, or, already there, the event only when asked.
    bool ShowBox(bool instant, bool fireWhenShown);
    bool HideBox(bool instant, bool fireWhenHidden);
    // To the nearer end (ratio 0.5 closes), or with toggle to the farther one.
    void Settle(bool toggle, bool fireWhenThere);
    // The same choice, carried out at once.
    void SnapToEnd(bool toggle);
    // Projects the point (parent coordinates) onto the path between the ends.
    void SetBoxPosition(const vec2& point);
    void ComputeEndPositions();
    void LayoutSlots();
    void ConnectHandleEvents();
    void NotifyShown();
    void NotifyHidden();
    // The outside-touch close: no more first touches, then a slide out.
    void StartHiding();
    void RegisterFirstTouch();
    void UnregisterFirstTouch();

    // An open or half-open box counts as animating.
    bool IsAnimating() const override;
    using CPanel::IsAnimating;
    // The panel's, then an open box closes at once.
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnLoaded() override;
    void OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;

    // The handle's and the slots' events.
    void OnWidgetDragStart(SDragGestureEventInfo* info);
    void OnWidgetDragUpdate(SDragGestureEventInfo* info);
    void OnWidgetDragEnd(SDragGestureEventInfo* info);
    void OnWidgetDragCancel(SDragGestureEventInfo* info);
    void OnWidgetClick(vec2 position);
    void OnSlotChanged();

    float GetShowRatio() const { return showRatio_; }
    Motion GetMotion() const { return static_cast<Motion>(motion_); }
    float GetMotionDuration() const { return motionDuration_; }
    float GetTimeScale() const { return timeScale_; }
    const vec2& GetShownPosition() const { return shownPosition_; }
    const vec2& GetHiddenPosition() const { return hiddenPosition_; }
    bool IsRegisteredForFirstTouch() const { return registeredForFirstTouch_; }
    void SetDragWidget(const std::shared_ptr<CDragWidget>& widget);
    void SetDragWidgetRoot(const std::shared_ptr<CHierarchyObject2D>& root);
    void AddSlotRoot(const std::shared_ptr<CHierarchyObject2D>& root);

private:
    void StartMotion(Motion motion);
    // Straight to an end, no motion left, the end's event.
    void JumpTo(bool shown);
    // The handle drag's pointer point in the parent's coordinates.
    vec2 PointerInParent(const SDragGestureEventInfo& info) const;
    // Places the object at the box's local point (0, y), keeping its own x.
    void PlaceBelow(CHierarchyObject2D& object, float y) const;
    bool IsEditorHierarchy() const;
    void FireBoxEvent(const char* name);

    reference_ptr<CDragWidget> dragWidget_;
    reference_ptr<CHierarchyObject2D> dragWidgetRoot_;
    std::vector<reference_ptr<CHierarchyObject2D>> slotRoots_;
    bool registeredForFirstTouch_ = false;
    bool showOnSlotActivated_ = true;
    std::uint8_t motion_ = kIdle;
    // 255 at first, so the first layout never opens the box.
    std::uint8_t visibleSlotCount_ = 255;
    vec2 shownPosition_{};
    vec2 hiddenPosition_{};
    // The handle's position in the box's local coordinates, kept with the end positions.
    vec2 handleOffset_{};
    vec2 grabOffset_{};
    float showRatio_ = 1.0f;
    float showAnimTime_ = 0.5f;
    float hideAnimTime_ = 1.5f;
    // Visible slot roots over all of them.
    float timeScale_ = 1.0f;
    float motionDuration_ = 0.0f;
    float motionElapsed_ = 0.0f;
    float motionStartRatio_ = 0.0f;
};

} // namespace Velto
