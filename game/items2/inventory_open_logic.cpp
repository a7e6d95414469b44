/*
 * Moves an inventory bar between closed and open and decides when it may close. Open and Close
 * only set a direction in speed_ and start running_; Update then advances openProgress_ and passes
 * it through ApplyProgress to the behaviours. When no transition runs, Update counts hideTimer_
 * down for a close armed by closeArmed_. Remote drags and SetOpenProgress stop the transition and
 * set the progress directly. OnLoaded must have gathered the behaviours, or the progress changes
 * without any of them being told.
 */
#include "game/items2/inventory_open_logic.h"

#include "game/inventory/inv_open_behavior.h"
#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_inventory.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/hierarchy_owner.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/widget.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CInventoryOpenLogic, CInventoryEventHandler, "CInventoryOpenLogic", 0);

bool CInventoryOpenLogic::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInventoryOpenLogic;
    CClassTypeInfo::BeginGroup("");
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        // The add runs before the test, so one failed field does not stop the later ones from
        // being registered, yet ok stays false.
        ok = added != nullptr && ok;
        return added;
    };
    add(CreateFloatField("", "Progress Speed", VELTO_FIELD_OFFSET(C, progressSpeed)));
    add(CreateFloatField("", "Hide Delay", VELTO_FIELD_OFFSET(C, hideDelay)));
    add(CreateReferenceField<CItemV2Inventory>("", "Inventory", VELTO_FIELD_OFFSET(C, inventory)));
    // The group of open behaviours; the editor offers the behaviour classes.
    SetFieldExtra(ApplyFieldFlags(add(CreateValuelessField("", kOpenBehaviorGroup)), kFieldFlagEditorKind1),
                  FindClassListProvider("CInvOpenBehavior"));
    const auto function = [&](const std::shared_ptr<CFunctionDef>& definition) {
        ok = classInfo->AddFunction(definition) && ok;
    };
    function(MakeFunctionDef("Open", &C::Open));
    function(MakeFunctionDef("Close", &C::Close));
    function(MakeFunctionDef("TimedOpen", &C::TimedOpen));
    function(MakeFunctionDef("NotifyOnMouseEnter", &C::NotifyOnMouseEnter));
    function(MakeFunctionDef("NotifyOnMouseLeave", &C::NotifyOnMouseLeave));
    function(MakeFunctionDef("GetOpenProgress", &C::GetOpenProgress));
    function(MakeFunctionDef("RemoteDragStart", &C::RemoteDragStart));
    function(MakeFunctionDef("RemoteDragUpdate", &C::RemoteDragUpdate));
    function(MakeFunctionDef("RemoteDragEnd", &C::RemoteDragEnd));
    return ok;
}

CInventoryOpenLogic::CInventoryOpenLogic() = default;

CInventoryOpenLogic::~CInventoryOpenLogic() = default;

bool CInventoryOpenLogic::IsBlocked() const {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return false;
    if (hierarchy->IsFinishingAnimations())
        return true;
    const std::shared_ptr<CHierarchyObject> owner = hierarchy->GetOwner();
    IHierarchyOwner* hooks = AsHierarchyOwner(owner.get());
    return hooks != nullptr && hooks->IsOwnerDialogOpen();
}

void CInventoryOpenLogic::Open() {
    if (IsBlocked())
        return;
    // Already opening: returning here keeps the sound from playing again and leaves an armed close
    // armed.
    if (running_ && speed_ > 0.0f)
        return;
    hideTimer_ = 0.0f;
    closeArmed_ = false;
    // A bar caught while closing at 0.4 turns round and opens from 0.4; one at 1 or above stays
    // still and silent.
    if (openProgress_ < 1.0f) {
        speed_ = progressSpeed;
        running_ = true;
        PlayNamedSound(kSoundUp);
    }
}

void CInventoryOpenLogic::Close() {
    if (IsBlocked())
        return;
    if (running_ && speed_ < 0.0f)
        return;
    // The close is put off: Update waits until CanClose holds and then counts the delay. An
    // opening still running goes on.
    if (!CanClose()) {
        closeArmed_ = true;
        hideTimer_ = hideDelay;
        return;
    }
    running_ = false;
    closeArmed_ = false;
    hideTimer_ = 0.0f;
    if (openProgress_ > 0.0f) {
        speed_ = -progressSpeed;
        running_ = true;
        PlayNamedSound(kSoundDown);
    }
}

void CInventoryOpenLogic::TimedOpen() {
    if (IsBlocked())
        return;
    if (openProgress_ < 1.0f)
        Open();
    // Armed after Open, which clears both values. The delay does not run during the transition:
    // from 0 at speed 1 with a delay of 1 the bar opens for one second, waits one more, then
    // starts to close if CanClose allows.
    closeArmed_ = true;
    hideTimer_ = hideDelay;
}

void CInventoryOpenLogic::NotifyOnMouseEnter() {
    pointerOver_ = true;
    Open();
}

void CInventoryOpenLogic::NotifyOnMouseLeave() {
    // Must be cleared before Close, which asks CanClose; otherwise the leave would only arm the
    // delay.
    pointerOver_ = false;
    Close();
}

float CInventoryOpenLogic::SetOpenProgress(float target) {
    if (IsBlocked())
        return openProgress_;
    running_ = false;
    target = std::clamp(target, 0.0f, 1.0f);
    if (target != openProgress_) {
        // running_ stays false, so the sign is kept for a later ResumeTransition: a jump from 0.2
        // to 0.7 leaves a positive speed, and resuming goes on to 1.
        speed_ = openProgress_ < target ? progressSpeed : -progressSpeed;
        if (openProgress_ <= 0.0f)
            PlayNamedSound(kSoundUp);
        else if (openProgress_ >= 1.0f)
            PlayNamedSound(kSoundDown);
        hideTimer_ = 0.0f;
        closeArmed_ = false;
        ApplyProgress(inventory.Lock(), target);
    }
    return openProgress_;
}

void CInventoryOpenLogic::ApplyProgress(const std::shared_ptr<CItemV2Inventory>& target, float progress) {
    if (!target)
        return;
    openProgress_ = progress;
    target->SetNotFullyOpen(progress < 1.0f);
    // A copy: a behaviour's scenario may reload the group.
    const std::vector<std::shared_ptr<CInvOpenBehavior>> behaviors = behaviors_;
    // The member is passed, not the parameter, so if a behaviour's call changes the progress the
    // ones after it get the newer value.
    for (const std::shared_ptr<CInvOpenBehavior>& behavior : behaviors)
        behavior->ApplyProgress(openProgress_, target);
}

bool CInventoryOpenLogic::RemoteTarget(const SDragGestureEventInfo* gesture, const std::shared_ptr<CWidget>& widget,
                                       std::shared_ptr<CItemV2Inventory>& target, float& progress) const {
    if (!moveBehavior_ || gesture == nullptr || IsBlocked() || !CanClose())
        return false;
    target = inventory.Lock();
    if (!target)
        return false;
    const vec2& at = target->GetPositionAbsolute();
    const vec2 from = widget ? widget->GetPositionAbsolute() : vec2{};
    // Shifts the pointer by the distance from widget to bar, as if the bar itself were dragged.
    // With start (110, 60), translation (0, 20), widget at (100, 50) and bar at (300, 400) the
    // point is (310, 430).
    const vec2 point{gesture->startPosition.x + gesture->translation.x + (at.x - from.x),
                     gesture->startPosition.y + gesture->translation.y + (at.y - from.y)};
    progress = moveBehavior_->ProgressFromPoint(point, target);
    return true;
}

void CInventoryOpenLogic::RemoteDragStart(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget) {
    std::shared_ptr<CItemV2Inventory> target;
    float progress = 0.0f;
    if (!RemoteTarget(gesture, widget, target, progress))
        return;
    running_ = false;
    closeArmed_ = false;
    hideTimer_ = 0.0f;
    ApplyProgress(target, progress);
}

void CInventoryOpenLogic::RemoteDragUpdate(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget) {
    std::shared_ptr<CItemV2Inventory> target;
    float progress = 0.0f;
    if (!RemoteTarget(gesture, widget, target, progress))
        return;
    // Stopped on every move, so Update cannot push the progress away from the pointer between two
    // drag events.
    running_ = false;
    ApplyProgress(target, progress);
}

void CInventoryOpenLogic::RemoteDragEnd(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget) {
    std::shared_ptr<CItemV2Inventory> target;
    float progress = 0.0f;
    if (!RemoteTarget(gesture, widget, target, progress))
        return;
    ApplyProgress(target, progress);
    // Exactly 0.5 closes. A release at 0.6 with speed 1 needs 0.4 seconds more to open, and only
    // then does the delay start.
    if (openProgress_ > 0.5f) {
        closeArmed_ = true;
        hideTimer_ = hideDelay;
        speed_ = progressSpeed;
    } else {
        closeArmed_ = false;
        hideTimer_ = 0.0f;
        speed_ = -progressSpeed;
    }
    running_ = true;
}

void CInventoryOpenLogic::HandleItemWidgetPicked(const Inventory&, const Slot&, const Widget&) {
    itemHeld_ = true;
    Open();
}

void CInventoryOpenLogic::HandleItemDestroyed(const Inventory&, const Slot&, const Instance& instance) {
    if (!itemHeld_ || !instance || GetDraggedItemV2() != instance)
        return;
    itemHeld_ = false;
    Close();
}

void CInventoryOpenLogic::Update(float seconds) {
    CInventoryEventHandler::Update(seconds);
    // Holds this object alive while the behaviours run, since a scenario they start could drop the
    // last other reference.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (running_) {
        openProgress_ += seconds * speed_;
        // The end is tested by direction, so a transition may start exactly at 0 or 1. With 0.95,
        // speed 1 and a step of 0.1 the progress ends at 1.05 and stays there.
        if (speed_ > 0.0f)
            running_ = openProgress_ < 1.0f;
        else if (speed_ < 0.0f)
            running_ = openProgress_ > 0.0f;
        ApplyProgress(inventory.Lock(), openProgress_);
        return;
    }
    if (closeArmed_ && CanClose()) {
        hideTimer_ -= seconds;
        if (hideTimer_ <= 0.0f) {
            Close();
            hideTimer_ = 0.0f;
            closeArmed_ = false;
        }
    }
}

void CInventoryOpenLogic::Destroy() {
    CInventoryEventHandler::Destroy();
    behaviors_.clear();
    moveBehavior_.reset();
}

void CInventoryOpenLogic::OnLoaded() {
    CInventoryEventHandler::OnLoaded();
    // Emptied first, so loading again does not list a behaviour twice.
    behaviors_.clear();
    moveBehavior_.reset();
    const std::shared_ptr<CClassTypeInfo>& classInfo = GetClassTypeInfo();
    const std::shared_ptr<CClassField> field = classInfo ? classInfo->FindField(kOpenBehaviorGroup) : nullptr;
    if (!field)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> group = CollectNamedGroup(GetSelf(), field);
    if (!group)
        return;
    for (const std::shared_ptr<CHierarchyObject>& member : group->GetObjects()) {
        std::shared_ptr<CInvOpenBehavior> behavior = DynamicCast<CInvOpenBehavior>(member);
        if (!behavior || !behavior->IsActive())
            continue;
        // A later move behaviour replaces an earlier one.
        if (auto move = DynamicCast<CInvOpenBehaviorMove>(behavior))
            moveBehavior_ = std::move(move);
        // A move behaviour is listed here too, so it gets the progress like the others; the cast
        // above must come first because this empties the local.
        behaviors_.push_back(std::move(behavior));
    }
}

} // namespace Velto
