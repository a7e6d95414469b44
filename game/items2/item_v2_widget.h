#pragma once
// CItemV2Widget: the on-screen body of one item instance. It shows a clone of the
// definition's appearance for its state, fitted to its own size, and tells its owner when it
// settles. The player drags or grabs it over the scene and uses it on what it is released on;
// then it flies back into its owner on a curve flight.
#include "game/inventory/item_v2_peers.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <set>

namespace Velto {

class CHierarchyObject2D;
class CItemV2Animation;
class CItemV2Appearance;
class CItemV2Instance;
class CItemV2Owner;

class CItemV2Widget : public CWidget, public IItemV2WidgetPeer {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False for an empty instance; otherwise shows a clone of the definition's default
    // appearance (state 0).
    virtual bool BindInstance(const std::shared_ptr<CItemV2Instance>& instance);
    // The template of that state in place of the current appearance; false without an
    // instance, definition or template (nothing changes then).
    virtual bool SetAppearanceState(std::int32_t state);
    // A fresh clone of the current state's template, else of state 0's.
    virtual bool RefreshAppearance();
    // A curve flight to the owner's centre at the owner's size (unit size at (0.5, 0.5)
    // without an owner); the widget is disabled and drawn on top until it lands.
    virtual void ReturnToOwner();
    virtual void FlyIntoOwner() { ReturnToOwner(); }
    // A clone of the definition's fly effect on the widget, deleting itself when done.
    virtual bool StartFlyEffect();
    virtual void StopFlyEffect();
    virtual void SetAppearanceVisible(bool visible);
    virtual std::shared_ptr<CItemV2Instance> GetInstance() const;
    virtual std::shared_ptr<CItemV2Owner> GetOwner() const;
    // The appearance's hint target; the widget itself without an appearance.
    virtual std::shared_ptr<CHierarchyObject> GetHintTarget() const;
    virtual bool IsGrabbing() const { return grabbing_; }
    virtual bool IsDragging() const { return dragging_; }
    virtual void SetAllowDrag(bool allow) { allowDrag = allow; }
    virtual void SetAllowGrab(bool allow) { allowGrab = allow; }
    virtual void SetAllowClick(bool allow) { allowClick = allow; }
    // Scales the appearance to the widget (both axes alike for a fixed aspect ratio) at (0, 0).
    virtual void FitAppearance();
    virtual void RefreshHover();
    // Uses the instance on the object: a probe first tells whether the use progresses the game.
    virtual void DropOn(const std::shared_ptr<CHierarchyObject>& object);
    virtual void UnbindInstance();
    virtual void DestroyAppearance();
    virtual void ApplyHover(const std::shared_ptr<CItemV2Owner>& owner);
    virtual void EndHover(const std::shared_ptr<CItemV2Owner>& owner);
    virtual void FinishFlight();
    virtual void FinishDrag(bool isTouch, bool cancelled);
    virtual void FinishGrab(bool isTouch, bool cancelled);
    // The common end of a drag or a grab: flies or snaps back and lets go of the pointer.
    virtual void EndMove(bool isGrab, bool isTouch, bool cancelled);
    virtual bool IsTouchGrab(const SGestureEventInfo* event) const;
    virtual bool IsTouchDrag(const SGestureEventInfo* event) const { return IsTouchGrab(event); }
    virtual void OnObjectHook(const std::shared_ptr<CHierarchyObject>&) {}

    std::shared_ptr<CItemV2Appearance> GetAppearance() const;
    std::int32_t GetSelectedAppearance() const { return selectedAppearance; }
    bool IsDragged() const override { return IsDragging(); }
    bool IsFlying() const { return flying_; }
    std::shared_ptr<CItemV2Animation> GetFlight() const;

    // With an appearance that has a hit map, the appearance decides.
    bool ContainsPoint(const vec2& worldPoint) const override;
    void OnCreated(bool createdWhileLoading) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void SetActiveAreaOffset(const vec2& offset) override;
    bool IsAnimating() const override;
    using CWidget::IsAnimating;
    // The widget's part, then a running flight jumps to its end and the widget lands.
    void StopAnimations() override;
    void Update(float seconds) override;

    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabUpdate(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;

    reference_ptr<CItemV2Instance> instance;
    reference_ptr<CItemV2Appearance> appearance;
    std::int32_t selectedAppearance = 0;
    bool allowDrag = true;
    bool allowGrab = true;
    bool allowClick = true;
    bool appearanceVisible = true;

private:
    // The template cloned under the widget as its appearance, shown as it should be and fitted.
    void TakeAppearance(const std::shared_ptr<CItemV2Appearance>& appearanceTemplate, std::int32_t state);

    std::shared_ptr<CItemV2Widget> Self();
    // The HUD's context object and the item's name beside it.
    void ShowNameBeside(const std::shared_ptr<CHierarchyObject>& contextObject);

    reference_ptr<CItemV2Animation> flight_;
    std::weak_ptr<CHierarchyObject> flyEffect_;
    bool flying_ = false;
    bool hiddenWhileMoving_ = false;
    bool pointerOver_ = false;
    bool hoverApplied_ = false;
    bool dragging_ = false;
    bool grabbing_ = false;
};

// The progress speed of a return flight of that length: 500 units per unit of speed, at most
// 3; a length of 0 counts as 1.
float ItemV2ReturnSpeed(float length);

// A clone of the template under the parent through the template's hierarchy, when both are
// given and the clone is an appearance.
std::shared_ptr<CItemV2Appearance> CloneAppearanceTemplate(const std::shared_ptr<CItemV2Appearance>& appearanceTemplate,
                                                           const std::shared_ptr<CHierarchyObject>& parent);

} // namespace Velto
