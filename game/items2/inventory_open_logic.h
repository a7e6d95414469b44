#pragma once
// CInventoryOpenLogic: the inventory handler that slides an item inventory open and shut. It
// keeps an open progress from 0 (closed) to 1 (open) and moves it at "Progress Speed"; a timed
// open closes again "Hide Delay" seconds later, but never while the pointer is over the bar or
// an item taken from it is held. Another widget's drag can pull the bar open or shut. Its open
// behaviours (the "Open Behavior" group) turn the progress into what the player sees.
#include "game/items2/inventory_event_handler.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <vector>

namespace Velto {

class CInvOpenBehavior;
class CInvOpenBehaviorMove;
class CWidget;
struct SDragGestureEventInfo;

class CInventoryOpenLogic : public CInventoryEventHandler {
public:
    static constexpr const char* kOpenBehaviorGroup = "Open Behavior";
    static constexpr const char* kSoundUp = "Inventory_up";
    static constexpr const char* kSoundDown = "Inventory_down";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CInventoryOpenLogic();
    ~CInventoryOpenLogic() override;

    // Refused while the hierarchy finishes its animations or a dialog is open.
    virtual void Open();
    // Opens, then closes after "Hide Delay"; again meanwhile restarts the delay.
    virtual void TimedOpen();
    // Deferred by "Hide Delay" while the pointer is over the bar or an item is held.
    virtual void Close();
    virtual void NotifyOnMouseEnter();
    virtual void NotifyOnMouseLeave();
    // Jumps to the target, clamped to [0, 1]; answers the progress.
    virtual float SetOpenProgress(float target);
    virtual void ResumeTransition() { running_ = true; }
    // The bar follows the dragged widget along its move behaviour.
    virtual void RemoteDragStart(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget);
    virtual void RemoteDragUpdate(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget);
    // Released past half open it finishes opening and closes later; else it closes.
    virtual void RemoteDragEnd(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget);
    // Nothing without an inventory; otherwise stores the progress, marks the inventory not
    // fully open below 1 and hands the progress to every behaviour in order.
    virtual void ApplyProgress(const std::shared_ptr<CItemV2Inventory>& target, float progress);
    virtual bool CanClose() const { return !itemHeld_ && !pointerOver_; }
    // Not clamped: the last step of a transition may pass 1 or 0.
    virtual float GetOpenProgress() const { return openProgress_; }

    void HandleItemWidgetPicked(const Inventory&, const Slot&, const Widget&) override;
    void HandleItemWidgetAnimationEnd(const Inventory&, const Slot&, const Widget&) override { TimedOpen(); }
    void HandleItemWidgetAnimationStart(const Inventory&, const Slot&, const Widget&) override { Open(); }
    void HandleItemWidgetDropped(const Inventory&, const Slot&, const Widget&) override { itemHeld_ = false; }
    void HandleItemInserted(const Inventory&, const Slot&, const Instance&) override { TimedOpen(); }
    void HandleItemReleased(const Inventory&, const Slot&, const Instance&) override { TimedOpen(); }
    // The held item used up where it was dropped never reports its drop: it is let go of, and
    // the bar closes as after a drop with the pointer away.
    void HandleItemDestroyed(const Inventory&, const Slot&, const Instance& instance) override;

    void Update(float seconds) override;
    void Destroy() override;
    void OnLoaded() override;

    bool IsRunning() const { return running_; }
    bool IsCloseArmed() const { return closeArmed_; }
    float GetHideTimer() const { return hideTimer_; }
    float GetSpeed() const { return speed_; }
    bool IsItemHeld() const { return itemHeld_; }
    bool IsPointerOver() const { return pointerOver_; }
    const std::vector<std::shared_ptr<CInvOpenBehavior>>& GetBehaviors() const { return behaviors_; }
    const std::shared_ptr<CInvOpenBehaviorMove>& GetMoveBehavior() const { return moveBehavior_; }

    reference_ptr<CItemV2Inventory> inventory;
    float progressSpeed = 1.0f;
    float hideDelay = 1.0f;

private:
    bool IsBlocked() const;
    // The progress the move behaviour gives where the bar would stand if it followed the drag;
    // nothing without a move behaviour, when blocked, while it may not close or without an
    // inventory.
    bool RemoteTarget(const SDragGestureEventInfo* gesture, const std::shared_ptr<CWidget>& widget,
                      std::shared_ptr<CItemV2Inventory>& target, float& progress) const;

    std::shared_ptr<CInvOpenBehaviorMove> moveBehavior_;
    std::vector<std::shared_ptr<CInvOpenBehavior>> behaviors_;
    float openProgress_ = 1.0f;
    float speed_ = 1.0f;
    float hideTimer_ = 0.0f;
    bool running_ = false;
    bool closeArmed_ = false;
    bool itemHeld_ = false;
    bool pointerOver_ = false;
};

} // namespace Velto
