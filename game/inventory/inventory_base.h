#pragma once
// CInventoryBase: the inventory bar, the strip of item slots at the edge of the screen. It
// owns the opening and closing motion, the auto-hide countdown, the freeze, hide and block
// switches, the drag of the bar by the pointer and the slot strip. It does not draw its
// motion: its open progress (0 closed, 1 open) goes to its open behaviours whenever it
// changes, and two optional effect scenarios are scrubbed to it.
#include "core/math_types.h"
#include "game/objects/logic_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CInvOpenBehavior;
class CInvOpenBehaviorMove;
class CScenario;
class CSlotBase;
struct SDragGestureEventInfo;

class CInventoryBase : public CLogicObject {
public:
    CInventoryBase();
    ~CInventoryBase() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Opens and stays open until something closes it.
    virtual void Open();
    // Opens and closes by itself after the auto-hide delay.
    virtual void TimedOpen();
    // Sets the progress at once; answers the progress afterwards.
    virtual float SetOpenProgress(float progress);
    // The velocity is kept.
    virtual void ResumeAnimation() { animating_ = true; }
    // Closes, or defers the close by re-arming the countdown.
    virtual void Close();
    virtual float GetOpenProgress() const { return progress_; }
    // The drag by the pointer; the widget that forwards the gesture is not read.
    virtual void RemoteDragStart(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget);
    virtual void RemoteDragUpdate(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget);
    virtual void RemoteDragEnd(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget);
    // The slot strip, index 0 leftmost. False without a slots panel, with no slots or while
    // a slot moves.
    virtual bool CanSlideForward() const;
    virtual bool CanSlideBackward() const;
    // Slots first..last glide by steps slot distances at steps times the slide speed.
    virtual void MoveSlotsLeft(std::int32_t first, std::int32_t last, std::int32_t steps);
    // While slots move the request waits in the queue (at most 10).
    virtual void SlideForward();
    virtual void MoveSlotsRight(std::int32_t first, std::int32_t last, std::int32_t steps);
    virtual void SlideBackward();
    virtual void Freeze(bool freeze, bool asSlidedIn);
    virtual void FullHide();
    virtual void RevertFullHide();
    // Each object counts once.
    virtual void AddBlocker(const std::shared_ptr<CHierarchyObject>& object);
    virtual void RemoveBlocker(const std::shared_ptr<CHierarchyObject>& object);
    virtual void AddSlot(const std::shared_ptr<CSlotBase>& slot);
    virtual void RemoveSlot(const std::shared_ptr<CSlotBase>& slot);
    virtual void NotifyOnMouseEnter();
    virtual void NotifyOnMouseLeave();
    virtual bool IsHiddenOrBlocked() const { return blockerCount_ > 0 || hidden_; }
    virtual bool IsInventoryHidden() const { return hidden_; }
    virtual bool AreItemsOpen() const { return itemsOpen_; }
    virtual void SetItemsOpen(bool open) { itemsOpen_ = open; }
    virtual void SortSlots();
    virtual void ProcessSlideQueue();
    virtual bool IsSlotInView(const std::shared_ptr<CSlotBase>& slot, bool fully) const;
    virtual void ShowSlot(const std::shared_ptr<CSlotBase>& slot, float keepOpenTime);
    virtual void ShowOnlySlotsInView(bool fully);
    // Stops the effect scenario started last, resets and plays this one.
    virtual void PlayEffectScenario(const std::shared_ptr<CScenario>& scenario);
    virtual std::shared_ptr<CSlotBase> CreateSlot();
    virtual std::shared_ptr<CSlotBase> GetLastFilledSlot() const;
    virtual std::shared_ptr<CSlotBase> GetLastEmptySlot() const;
    virtual std::shared_ptr<CSlotBase> FindLastSlotInView(bool fully) const;
    // False while the pointer is over the bar, a slot moves, or the bar is frozen or may not close.
    virtual bool CanCloseNow() const;
    virtual bool IsAnySlotMoving() const;
    // Slot a before slot b when a's target x is smaller.
    static bool CompareSlotsByX(const std::shared_ptr<CSlotBase>& a, const std::shared_ptr<CSlotBase>& b);

    // False keeps the bar open for good.
    void SetCanBeClosed(bool canBeClosed);
    bool CanBeClosed() const { return canBeClosed_; }
    // The items-open flag, then every open behaviour in list order.
    void ApplyOpenProgress(float progress);

    // What tests and the HUD read of the motion.
    bool IsOpenAnimating() const { return animating_; }
    float GetVelocity() const { return velocity_; }
    float GetOpenSpeed() const { return openSpeed_; }
    bool IsFrozen() const { return frozen_; }
    bool IsCountdownRunning() const { return countdownRunning_; }
    float GetTimeToHide() const { return timeToHide_; }
    bool IsPointerOver() const { return pointerOver_; }
    float GetAutoHideDelay() const { return autoHideDelay_; }
    void SetAutoHideDelay(float seconds) { autoHideDelay_ = seconds; }
    const std::vector<std::shared_ptr<CInvOpenBehavior>>& GetOpenBehaviors() const { return openBehaviors_; }
    const std::shared_ptr<CInvOpenBehaviorMove>& GetDragBehavior() const { return dragBehavior_; }
    const std::vector<std::shared_ptr<CSlotBase>>& GetSlots() const { return slots_; }
    std::size_t GetSlideQueueSize() const { return slideQueue_.size(); }
    float GetKeepOpenTime() const { return keepOpenTime_; }
    float GetSlotDistance() const { return slotDistance_; }
    float GetSlideSpeed() const { return slideSpeed_; }

    void Update(float seconds) override;
    void OnLoaded() override;
    void OnCreated(bool createdWhileLoading) override;
    // "Resize Hook A" and "Resize Hook B" are the snap references of older files.
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& group,
                                                 bool& outWhole) const override;

    reference_ptr<CHierarchyObject2D> snapLeft;
    reference_ptr<CHierarchyObject2D> snapRight;

protected:
    virtual bool SlotHoldsItem(const std::shared_ptr<CSlotBase>& slot) const;
    // The hierarchy finishes all its animations, or its project shows a dialog.
    bool IsGateClosed() const;
    // The gate, then hidden, blocked, frozen or kept open.
    bool IsOpenRefused() const;
    // Collects the active open behaviours of the group and applies the start appearance.
    void CollectOpenBehaviors();
    // The position of the gesture plus the grab offset, as the drag behaviour's progress.
    float DragProgress(const SDragGestureEventInfo& gesture);

    reference_ptr<CPanel> slotsPanel_;
    reference_ptr<CScenario> fullHideScenario_;
    reference_ptr<CScenario> revertScenario_;
    std::shared_ptr<CScenario> currentEffectScenario_;
    vec2 grabOffset_{};
    bool dragStarting_ = false;
    bool slotOrderDirty_ = true;
    bool animating_ = false;
    bool closeAfterCountdown_ = false;
    bool hidden_ = false;
    bool canBeClosed_ = true;
    bool itemsOpen_ = true;
    bool frozen_ = false;
    std::int32_t blockerCount_ = 0;
    bool countdownRunning_ = false;
    bool pointerOver_ = false;
    bool firstEnter_ = true;
    float slideSpeed_ = 100.0f;
    float slotDistance_ = 80.0f;
    float timeToHide_ = 0.0f;
    float keepOpenTime_ = 0.0f;
    float autoHideDelay_ = 1.0f;
    float averageSpeed_ = 200.0f;
    float speedMultiplier_ = 1.5f;
    float minFlightTime_ = 0.5f;
    float startScale_ = 0.4f;
    std::vector<std::int32_t> slideQueue_;
    std::vector<std::shared_ptr<CSlotBase>> slots_;
    reference_ptr<CWidget> slideLeftButton_;
    reference_ptr<CWidget> slideRightButton_;
    std::vector<std::weak_ptr<CHierarchyObject>> blockers_;
    reference_ptr<CSlotBase> referenceSlot_;
    float progress_ = 0.0f;
    float openSpeed_ = 1.0f;
    float velocity_ = 1.0f;
    std::vector<std::shared_ptr<CInvOpenBehavior>> openBehaviors_;
    std::shared_ptr<CInvOpenBehaviorMove> dragBehavior_;
    vec2 slotsOffset_{};
    reference_ptr<CWidget> itemFlightRoot_;
    reference_ptr<CWidget> staticItemFlightRoot_;
    reference_ptr<CScenario> showScenario_;
    reference_ptr<CScenario> hideScenario_;

private:
    // Shows the slots in view, hides the others, unless nothing that decides what is in view
    // has changed since the last pass found every slot as it should be.
    void RefreshSlotsInView(const CPanel* panel, bool fully);

    // Where the last pass that changed nothing left the hit-data stamp (0: none such), with
    // its panel and test; and whether the front slot was in view then.
    std::uint64_t viewStamp_ = 0;
    const CPanel* viewPanel_ = nullptr;
    bool viewFully_ = false;
    bool viewFrontInView_ = true;
};

} // namespace Velto
