/*
 * Runs an inventory bar that opens and closes over time and a strip of slots that slides under a
 * panel. Opening, closing and dragging leave their result in shared state: the progress (about 0
 * closed, 1 open), a signed velocity, an animating flag and a countdown. Update then moves the
 * progress on each frame and passes it to the open behaviours, which give it its visible form.
 * CollectOpenBehaviors has to run at load, before the first step, because it finds those
 * behaviours and derives the opening speed from them. Slot order and visibility are worked out
 * lazily, through a dirty flag and a stamp that is set to 0 to force a new pass.
 */
#include "game/inventory/inventory_base.h"

#include "game/inventory/inv_open_behavior.h"
#include "game/inventory/slot_base.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/hierarchy_owner.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/hit_data_stamp.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/scenario_ref.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <array>

namespace Velto {

VELTO_RTTI_CLASS(CInventoryBase, CLogicObject, "CInventoryBase", 0);

namespace {

// Used both to register the group and to look it up again in CollectOpenBehaviors, so the two stay
// in step through this one constant.
constexpr const char* kOpenBehaviorGroup = "Open Behavior";
constexpr const char* kSoundUp = "Inventory_up";
constexpr const char* kSoundDown = "Inventory_down";
// Slide requests made while the strip is still moving wait in a queue; once ten are waiting,
// further ones are dropped.
constexpr std::size_t kSlideQueueLimit = 10;

// Holds the field registered for the left snap object so that FindLegacyField can hand it out
// again. A function-local static is built on first use, and the pointer stays empty until
// RegisterMembers has filled it.
std::shared_ptr<CClassField>& SnapLeftField() {
    static std::shared_ptr<CClassField> field;
    return field;
}

std::shared_ptr<CClassField>& SnapRightField() {
    static std::shared_ptr<CClassField> field;
    return field;
}

} // namespace

bool CInventoryBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInventoryBase;
    bool ok = true;
    // AddField is called before the earlier result is looked at, so one failed field does not stop
    // the rest from being added; it only makes the final result false.
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    add(CreateReferenceField<CPanel>("", "Slots panel", VELTO_FIELD_OFFSET(C, slotsPanel_)));
    add(CreateScenarioRefField("", "Full Hide effect scenario", VELTO_FIELD_OFFSET(C, fullHideScenario_)));
    add(CreateScenarioRefField("", "Revert Full Hide effect scenario", VELTO_FIELD_OFFSET(C, revertScenario_)));
    add(CreateScenarioRefField("", "Show effect scenario", VELTO_FIELD_OFFSET(C, showScenario_)));
    add(CreateScenarioRefField("", "Hide effect scenario", VELTO_FIELD_OFFSET(C, hideScenario_)));
    add(CreateBoolField("", "Inventory Hidden", VELTO_FIELD_OFFSET(C, hidden_)));
    add(CreateBoolField("", "Can Be Closed", VELTO_FIELD_OFFSET(C, canBeClosed_)));
    // Run-time state, saved with the bar.
    ApplyFieldFlags(add(CreateBoolField("", "Counter", VELTO_FIELD_OFFSET(C, countdownRunning_))), kFieldFlagReported);
    ApplyFieldFlags(add(CreateBoolField("", "m_MouseOver", VELTO_FIELD_OFFSET(C, pointerOver_))), kFieldFlagReported);
    ApplyFieldFlags(add(CreateBoolField("", "First Enter", VELTO_FIELD_OFFSET(C, firstEnter_))), kFieldFlagReported);
    ApplyFieldFlags(add(CreateFloatField("", "Time to hide", VELTO_FIELD_OFFSET(C, timeToHide_))), kFieldFlagReported);
    add(CreateFloatField("", "Slots slide speed", VELTO_FIELD_OFFSET(C, slideSpeed_)));
    add(CreateFloatField("", "Slots distance", VELTO_FIELD_OFFSET(C, slotDistance_)));
    add(CreateFloatField("", "Auto hide delay", VELTO_FIELD_OFFSET(C, autoHideDelay_)));
    add(CreateReferenceField<CWidget>("", "Slide Left Button", VELTO_FIELD_OFFSET(C, slideLeftButton_)));
    add(CreateReferenceField<CWidget>("", "Slide Right Button", VELTO_FIELD_OFFSET(C, slideRightButton_)));
    add(CreateReferenceField<CSlotBase>("", "Ref Slot", VELTO_FIELD_OFFSET(C, referenceSlot_)));
    add(CreateVec2Field("", "Slots Offset", VELTO_FIELD_OFFSET(C, slotsOffset_)));
    add(CreateReferenceField<CWidget>("", "Item Flight Root", VELTO_FIELD_OFFSET(C, itemFlightRoot_)));
    add(CreateReferenceField<CWidget>("", "Static Item Flight Root", VELTO_FIELD_OFFSET(C, staticItemFlightRoot_)));
    // The two snap fields are kept as well as added, because they also answer to older names in
    // FindLegacyField.
    SnapLeftField() =
        add(CreateReferenceField<CHierarchyObject2D>("", "Snap To Object Left", VELTO_FIELD_OFFSET(C, snapLeft)));
    SnapRightField() =
        add(CreateReferenceField<CHierarchyObject2D>("", "Snap To Object Right", VELTO_FIELD_OFFSET(C, snapRight)));
    // The group of open behaviours; the editor offers every concrete behaviour class.
    SetFieldExtra(ApplyFieldFlags(add(CreateValuelessField("", kOpenBehaviorGroup)), kFieldFlagEditorKind1),
                  FindClassListProvider("CInvOpenBehavior"));
    ok = AddActionGroupField(classInfo, "Events", "OnCollected") != nullptr && ok;

    const auto function = [&](const std::shared_ptr<CFunctionDef>& definition) {
        // The call stands left of the && for the same reason as with fields: a previous failure
        // must not skip this function.
        ok = classInfo->AddFunction(definition) && ok;
    };
    function(MakeFunctionDef("SlideForward", &C::SlideForward));
    function(MakeFunctionDef("SlideBackward", &C::SlideBackward));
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

CInventoryBase::CInventoryBase() = default;

CInventoryBase::~CInventoryBase() = default;

// Maps two retired field names to the snap fields that took their place, but only outside a group;
// other names go on to the base class.
std::shared_ptr<CClassField> CInventoryBase::FindLegacyField(const std::string& name, const std::string& group,
                                                             bool& outWhole) const {
    if (group.empty() && (name == "Resize Hook A" || name == "Resize Hook B")) {
        outWhole = false;
        return name == "Resize Hook A" ? SnapLeftField() : SnapRightField();
    }
    return CLogicObject::FindLegacyField(name, group, outWhole);
}

// While the gate is closed the bar takes neither open nor close requests: the hierarchy is
// finishing its animations, or its owner has a dialog open. A bar outside a hierarchy, or whose
// owner offers no hooks, counts as not gated.
bool CInventoryBase::IsGateClosed() const {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return false;
    if (hierarchy->IsFinishingAnimations())
        return true;
    const std::shared_ptr<CHierarchyObject> owner = hierarchy->GetOwner();
    IHierarchyOwner* hooks = AsHierarchyOwner(owner.get());
    return hooks != nullptr && hooks->IsOwnerDialogOpen();
}

// Shared guard for opening, setting the progress and dragging. A bar that cannot be closed refuses
// too, since SetCanBeClosed already drives it open. Close has its own, looser checks.
bool CInventoryBase::IsOpenRefused() const {
    return IsGateClosed() || IsHiddenOrBlocked() || frozen_ || !canBeClosed_;
}

void CInventoryBase::Open() {
    if (IsOpenRefused())
        return;
    // Already opening or already open: returning here keeps the sound from playing again and
    // leaves a running countdown alone.
    if ((animating_ && velocity_ > 0.0f) || progress_ >= 1.0f)
        return;
    // A bar caught half closed turns round from where it is: with progress 0.4 and speed 2 it
    // needs another 0.3 s to open.
    velocity_ = openSpeed_;
    animating_ = true;
    timeToHide_ = 0.0f;
    countdownRunning_ = false;
    PlayNamedSound(kSoundUp);
}

void CInventoryBase::TimedOpen() {
    if (IsOpenRefused())
        return;
    if (progress_ >= 1.0f) {
        // A bar opened for good stays open; a running countdown is only pushed out.
        if (countdownRunning_)
            timeToHide_ = autoHideDelay_;
        return;
    }
    Open();
    // The countdown is armed after Open because Open clears it. If a plain opening is already
    // under way, Open returns early and these lines turn it into a timed one. The time does not
    // run down until the opening has ended.
    closeAfterCountdown_ = true;
    countdownRunning_ = true;
    timeToHide_ = autoHideDelay_;
}

// Starts closing, or puts it off if the bar is in use. A postponed close is remembered in
// closeAfterCountdown_ and tried again from Update, so callers need not repeat the request.
void CInventoryBase::Close() {
    if (!canBeClosed_ || IsGateClosed())
        return;
    if (animating_ && velocity_ < 0.0f)
        return;
    // With the pointer over the bar, a slot moving or the bar frozen, the close becomes a fresh
    // countdown of the auto hide delay. A hidden or blocked bar does not wait for any of these.
    if (!IsHiddenOrBlocked() && !CanCloseNow()) {
        closeAfterCountdown_ = true;
        timeToHide_ = autoHideDelay_;
        countdownRunning_ = true;
        return;
    }
    countdownRunning_ = false;
    timeToHide_ = 0.0f;
    animating_ = false;
    closeAfterCountdown_ = false;
    // A bar already at or below 0 has its pending state cleared but gets no motion and no sound.
    if (progress_ > 0.0f) {
        velocity_ = -openSpeed_;
        animating_ = true;
        PlayNamedSound(kSoundDown);
    }
}

float CInventoryBase::SetOpenProgress(float progress) {
    if (IsOpenRefused())
        return progress_;
    animating_ = false;
    const float target = std::clamp(progress, 0.0f, 1.0f);
    if (target != progress_) {
        velocity_ = progress_ < target ? openSpeed_ : -openSpeed_;
        // A motion that ended by itself overshoots a little past its end.
        if (progress_ < 0.0f)
            PlayNamedSound(kSoundUp);
        else if (progress_ >= 1.0f)
            PlayNamedSound(kSoundDown);
        progress_ = target;
        timeToHide_ = 0.0f;
        countdownRunning_ = false;
        ApplyOpenProgress(target);
    }
    return progress_;
}

// Forbidding the close also drives the bar open, without a sound and without asking the gate. Open
// cannot be used here, because it refuses once canBeClosed_ is false.
void CInventoryBase::SetCanBeClosed(bool canBeClosed) {
    canBeClosed_ = canBeClosed;
    if (canBeClosed) {
        // A bar that is at least partly open and not yet closing gets its countdown back; with an
        // auto hide delay of 0 or less it stays open until something else closes it.
        if (progress_ > 0.0f && !(animating_ && velocity_ < 0.0f))
            countdownRunning_ = autoHideDelay_ > 0.0f;
        return;
    }
    if (progress_ < 1.0f) {
        velocity_ = openSpeed_;
        animating_ = true;
    } else {
        velocity_ = 0.0f;
        animating_ = false;
    }
    timeToHide_ = 0.0f;
    countdownRunning_ = false;
}

void CInventoryBase::Freeze(bool freeze, bool asSlidedIn) {
    if (frozen_ == freeze || IsHiddenOrBlocked() || !canBeClosed_)
        return;
    // Lifted for the moment because TimedOpen refuses a frozen bar and Close would only postpone
    // itself. The new state is set last, once the motion has been started.
    frozen_ = false;
    if (freeze && asSlidedIn)
        TimedOpen();
    else
        Close();
    frozen_ = freeze;
}

void CInventoryBase::NotifyOnMouseEnter() {
    // Set before Open so that CanCloseNow already sees the pointer. In NotifyOnMouseLeave it must
    // likewise be cleared before Close, or the close would be put off.
    pointerOver_ = true;
    Open();
}

void CInventoryBase::NotifyOnMouseLeave() {
    pointerOver_ = false;
    Close();
}

void CInventoryBase::FullHide() {
    Close();
    if (hidden_)
        return;
    // Without its effect scenario the bar closes but does not become hidden.
    if (const std::shared_ptr<CScenario> scenario = ResolveScenarioRef(fullHideScenario_)) {
        PlayEffectScenario(scenario);
        hidden_ = true;
    }
}

void CInventoryBase::RevertFullHide() {
    Close();
    // Close does nothing for a bar that cannot be closed, so its present progress is handed to the
    // behaviours again instead.
    if (!canBeClosed_)
        ApplyOpenProgress(progress_);
    if (hidden_)
        PlayEffectScenario(ResolveScenarioRef(revertScenario_));
    hidden_ = false;
}

// The list holds weak references, so a blocker is not kept alive by the bar. An object is entered
// once however often it is added, and a single RemoveBlocker takes it out again; the count changes
// together with the list.
void CInventoryBase::AddBlocker(const std::shared_ptr<CHierarchyObject>& object) {
    if (!object)
        return;
    const bool known = std::any_of(blockers_.begin(), blockers_.end(), [&](const auto& weak) {
        return weak.lock() == object;
    });
    if (known)
        return;
    blockers_.push_back(object);
    ++blockerCount_;
}

void CInventoryBase::RemoveBlocker(const std::shared_ptr<CHierarchyObject>& object) {
    if (!object)
        return;
    const auto found = std::find_if(blockers_.begin(), blockers_.end(), [&](const auto& weak) {
        return weak.lock() == object;
    });
    if (found == blockers_.end())
        return;
    blockers_.erase(found);
    --blockerCount_;
}

// The slot strip.
void CInventoryBase::AddSlot(const std::shared_ptr<CSlotBase>& slot) {
    // The reference slot is the pattern CreateSlot clones, not a part of the strip, so it is kept
    // out of the list.
    if (!slot || GuidEquals(slot->GetGuid(), referenceSlot_.GetGuid()))
        return;
    if (std::find(slots_.begin(), slots_.end(), slot) != slots_.end())
        return;
    slots_.push_back(slot);
    slotOrderDirty_ = true;
    // Zero marks the last visibility pass as out of date, so the next step tests the slots again
    // even if nothing else in the scene has changed.
    viewStamp_ = 0;
}

void CInventoryBase::RemoveSlot(const std::shared_ptr<CSlotBase>& slot) {
    const auto found = std::find(slots_.begin(), slots_.end(), slot);
    if (found != slots_.end())
        slots_.erase(found);
    viewStamp_ = 0;
}

// Goes by target position rather than current position.
bool CInventoryBase::CompareSlotsByX(const std::shared_ptr<CSlotBase>& a, const std::shared_ptr<CSlotBase>& b) {
    return a->GetTargetPosition().x < b->GetTargetPosition().x;
}

void CInventoryBase::SortSlots() {
    if (!slotOrderDirty_)
        return;
    // Stable, so slots with the same x keep their previous order.
    std::stable_sort(slots_.begin(), slots_.end(), &CompareSlotsByX);
    slotOrderDirty_ = false;
    // Another slot may be first.
    viewStamp_ = 0;
}

bool CInventoryBase::IsAnySlotMoving() const {
    return std::any_of(slots_.begin(), slots_.end(), [](const auto& slot) { return slot->IsMoving(); });
}

// Shifts the slots from first to last by whole steps. Distance and speed both grow with the steps:
// 2 steps at distance 80 and speed 400 give an offset of -160 and a speed of 800. A last index
// past the end is cut back to the final slot; a negative first or an empty range does nothing.
void CInventoryBase::MoveSlotsLeft(std::int32_t first, std::int32_t last, std::int32_t steps) {
    if (last < first || first < 0)
        return;
    const std::int32_t end = std::min<std::int32_t>(last, static_cast<std::int32_t>(slots_.size()) - 1);
    // Copies: a move may change the list.
    const std::vector<std::shared_ptr<CSlotBase>> slots = slots_;
    for (std::int32_t index = first; index <= end; ++index)
        slots[static_cast<std::size_t>(index)]->MoveTo({-static_cast<float>(steps) * slotDistance_, 0.0f},
                                                       static_cast<float>(steps) * slideSpeed_, true);
}

void CInventoryBase::MoveSlotsRight(std::int32_t first, std::int32_t last, std::int32_t steps) {
    // A negative step count turns the offset to the right; the speed passed to MoveTo changes sign
    // with it.
    MoveSlotsLeft(first, last, -steps);
}

// Measures to the last slot that holds an item, so empty slots at the end give no reason to slide.
// With a panel 400 wide and its pivot at 200, the right edge lies at 200; a slot at 180 and 80
// wide ends at 220, so sliding is possible. Just touching the edge counts as well.
bool CInventoryBase::CanSlideForward() const {
    const std::shared_ptr<CPanel> panel = slotsPanel_.Lock();
    if (!panel || slots_.empty() || IsAnySlotMoving())
        return false;
    const std::shared_ptr<CSlotBase> last = GetLastFilledSlot();
    if (!last)
        return false;
    const float rightEdge = last->GetPosition().x + last->GetWidth() * 0.5f;
    return rightEdge >= panel->GetWidth() - panel->GetPivot().x;
}

bool CInventoryBase::CanSlideBackward() const {
    const std::shared_ptr<CPanel> panel = slotsPanel_.Lock();
    if (!panel || slots_.empty() || IsAnySlotMoving())
        return false;
    const std::shared_ptr<CSlotBase>& first = slots_.front();
    // The mirror of the forward test, but with the first slot whether filled or not, and strict:
    // with the left edge at -200, a slot ending at -220 allows the slide and one ending at exactly
    // -200 does not.
    return first->GetPosition().x - first->GetWidth() * 0.5f < -panel->GetPivot().x;
}

void CInventoryBase::SlideForward() {
    if (IsAnySlotMoving()) {
        // In the queue -1 stands for forward and 1 for backward; ProcessSlideQueue reads them back
        // by sign.
        if (slideQueue_.size() < kSlideQueueLimit)
            slideQueue_.push_back(-1);
        return;
    }
    if (!CanSlideForward())
        return;
    // Sliding also opens the bar or renews its countdown. If TimedOpen refuses, the strip slides
    // all the same.
    TimedOpen();
    MoveSlotsLeft(0, static_cast<std::int32_t>(slots_.size()) - 1, 1);
}

void CInventoryBase::SlideBackward() {
    if (IsAnySlotMoving()) {
        if (slideQueue_.size() < kSlideQueueLimit)
            slideQueue_.push_back(1);
        return;
    }
    if (!CanSlideBackward())
        return;
    TimedOpen();
    MoveSlotsRight(0, static_cast<std::int32_t>(slots_.size()) - 1, 1);
}

// Takes one request per call, removing it before it runs. A request that can no longer be met,
// because the end of the strip is reached, is simply used up.
void CInventoryBase::ProcessSlideQueue() {
    if (slideQueue_.empty())
        return;
    const std::int32_t request = slideQueue_.front();
    slideQueue_.erase(slideQueue_.begin());
    if (request <= 0)
        SlideForward();
    else
        SlideBackward();
}

bool CInventoryBase::IsSlotInView(const std::shared_ptr<CSlotBase>& slot, bool fully) const {
    const std::shared_ptr<CPanel> panel = slotsPanel_.Lock();
    // Without a panel there is nothing to clip against, so every slot counts as in view.
    if (!panel || !slot)
        return true;
    return panel->Intersects(slot, fully);
}

namespace {

// The panel's Intersects(slot, fully) from the panel's shape: wholly inside when the kept
// inverse holds every corner (WorldToLocal's own sums); else the slot's test against the
// shape, which asks the same questions the other way round and so answers the same.
bool SlotMeetsView(const CHierarchyObject2D::SWorldShape& view, const CSlotBase& slot, bool fully) {
    if (!fully)
        return slot.IntersectsShape(view);
    const std::array<vec2, 4> corners = slot.GetWorldCorners();
    return std::all_of(corners.begin(), corners.end(), [&](const vec2& corner) { return view.Holds(corner); });
}

} // namespace

void CInventoryBase::ShowOnlySlotsInView(bool fully) {
    // The panel and its shape are read once for the pass, and again after a slot was shown or
    // hidden, whose events might move or replace it. By index: showing or hiding a slot leaves
    // the list alone; only a slot that changes is held.
    std::shared_ptr<CPanel> panel = slotsPanel_.Lock();
    CHierarchyObject2D::SWorldShape view{};
    if (panel)
        view = panel->GetWorldShape();
    for (std::size_t index = 0; index < slots_.size(); ++index) {
        CSlotBase& slot = *slots_[index];
        const bool inView = !panel || SlotMeetsView(view, slot, fully);
        const bool visible = slot.IsVisibleLocal();
        if (inView == visible)
            continue;
        const std::shared_ptr<CSlotBase> held = slots_[index];
        if (inView)
            held->ShowNow();
        else
            held->Hide();
        panel = slotsPanel_.Lock();
        if (panel)
            view = panel->GetWorldShape();
    }
}

void CInventoryBase::RefreshSlotsInView(const CPanel* panel, bool fully) {
    // What is in view follows from transforms, sizes, visibility flags and the tree alone,
    // and every change of those moves the stamp: a bar at rest reads no slot.
    const std::uint64_t before = GetHitDataStamp();
    // The last pass holds only for the same stamp, panel and kind of test. The panel pointer is
    // compared and not followed here.
    if (viewStamp_ == before && viewPanel_ == panel && viewFully_ == fully)
        return;
    ShowOnlySlotsInView(fully);
    // A pass that showed or hid a slot moved the stamp itself: the next one checks again.
    const bool settled = GetHitDataStamp() == before;
    // Read after a pass of the full test only, as the step asks only then.
    viewFrontInView_ = !fully || slots_.empty() || IsSlotInView(slots_.front(), true);
    // The stamp is read again because the front-slot test above ran after the first reading. If it
    // has moved at either point, 0 is stored and the next step repeats the pass.
    viewStamp_ = settled && GetHitDataStamp() == before ? before : 0;
    viewPanel_ = panel;
    viewFully_ = fully;
}

// Opens the bar and slides the strip until the slot is in view. The bar opens even for a null or
// unknown slot, but then nothing slides. Sorting comes first because the difference between two
// indices is used as the number of steps.
void CInventoryBase::ShowSlot(const std::shared_ptr<CSlotBase>& slot, float keepOpenTime) {
    TimedOpen();
    SortSlots();
    const auto found = std::find(slots_.begin(), slots_.end(), slot);
    if (!slot || found == slots_.end())
        return;
    const std::int32_t count = static_cast<std::int32_t>(slots_.size());
    const std::int32_t index = static_cast<std::int32_t>(found - slots_.begin());
    keepOpenTime_ = keepOpenTime;
    if (IsSlotInView(slot, true))
        return;
    // Looks for the nearest visible slot on the left and moves the strip so that the wanted one
    // takes its place: for index 5 with slot 3 in view, that is 2 steps left. If neither direction
    // has a slot in view, the strip stays put.
    for (std::int32_t left = index - 1; left >= 0; --left) {
        if (IsSlotInView(slots_[static_cast<std::size_t>(left)], true)) {
            MoveSlotsLeft(0, count - 1, index - left);
            return;
        }
    }
    for (std::int32_t right = index + 1; right < count; ++right) {
        if (IsSlotInView(slots_[static_cast<std::size_t>(right)], true)) {
            MoveSlotsRight(0, count - 1, right - index);
            return;
        }
    }
}

// Clones the reference slot and sets it one offset beyond the last in the list: with three slots
// and the last at x 200, an x offset of 80 gives 280 and the name "__INV_SLOT_3_". Count and
// position are read before cloning. The slot is returned without being added to the list here;
// null means no reference, no hierarchy or a failed clone.
std::shared_ptr<CSlotBase> CInventoryBase::CreateSlot() {
    const std::shared_ptr<CSlotBase> reference = referenceSlot_.Lock();
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (!reference || hierarchy == nullptr)
        return nullptr;
    const std::size_t registered = slots_.size();
    vec2 position{};
    if (registered > 0) {
        const vec2& last = slots_.back()->GetPosition();
        position = {last.x + slotsOffset_.x, last.y + slotsOffset_.y};
    }
    const std::shared_ptr<CSlotBase> slot =
        DynamicCast<CSlotBase>(hierarchy->CloneObject(reference, reference->GetParent()));
    if (!slot)
        return nullptr;
    slot->SetPosition(position);
    slot->SetName("__INV_SLOT_" + std::to_string(registered) + "_");
    // The position is set after cloning, so the strip has to be sorted again before its order is
    // relied on.
    slotOrderDirty_ = true;
    return slot;
}

std::shared_ptr<CSlotBase> CInventoryBase::GetLastFilledSlot() const {
    for (auto slot = slots_.rbegin(); slot != slots_.rend(); ++slot) {
        if ((*slot)->HasItem())
            return *slot;
    }
    return nullptr;
}

std::shared_ptr<CSlotBase> CInventoryBase::GetLastEmptySlot() const {
    for (auto slot = slots_.rbegin(); slot != slots_.rend(); ++slot) {
        if (!(*slot)->HasItem())
            return *slot;
    }
    return nullptr;
}

std::shared_ptr<CSlotBase> CInventoryBase::FindLastSlotInView(bool fully) const {
    // The last slot must mean the rightmost, so a pending sort is done first. The cast lets this
    // const query reorder the list and reset the view stamp.
    const_cast<CInventoryBase*>(this)->SortSlots();
    for (auto slot = slots_.rbegin(); slot != slots_.rend(); ++slot) {
        if (IsSlotInView(*slot, fully))
            return *slot;
    }
    return nullptr;
}

// One effect runs at a time: the previous one is stopped before the new one starts from its
// beginning. A null scenario leaves the current effect running.
void CInventoryBase::PlayEffectScenario(const std::shared_ptr<CScenario>& scenario) {
    if (!scenario)
        return;
    if (currentEffectScenario_)
        currentEffectScenario_->Stop();
    scenario->ResetToStart();
    scenario->Play();
    currentEffectScenario_ = scenario;
}

bool CInventoryBase::CanCloseNow() const {
    return !pointerOver_ && !IsAnySlotMoving() && !frozen_ && canBeClosed_;
}

void CInventoryBase::ApplyOpenProgress(float progress) {
    // Progress of 0.01 or less counts as closed for the items, so a bar that has barely begun to
    // move does not set the flag.
    itemsOpen_ = progress > 0.01f;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    for (const auto& behavior : openBehaviors_)
        behavior->ApplyProgress(progress, self);
}

// Adds the grab offset so the behaviour is given where the bar would be, not where the pointer is.
// Grabbed at 130 with the bar at 100, the offset is -30; a pointer at 150 then gives 120. Callers
// must have checked dragBehavior_ first.
float CInventoryBase::DragProgress(const SDragGestureEventInfo& gesture) {
    const vec2 point{gesture.position.x + grabOffset_.x, gesture.position.y + grabOffset_.y};
    return dragBehavior_->ProgressFromPoint(point, GetSelf());
}

void CInventoryBase::RemoteDragStart(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget>) {
    if (!dragBehavior_ || gesture == nullptr || IsOpenRefused())
        return;
    const vec2& position = GetPositionAbsolute();
    grabOffset_ = {position.x - gesture->position.x, position.y - gesture->position.y};
    // Makes the first update take the offset afresh, because applying the progress below may
    // already have moved the bar.
    dragStarting_ = true;
    animating_ = false;
    countdownRunning_ = false;
    timeToHide_ = 0.0f;
    progress_ = DragProgress(*gesture);
    ApplyOpenProgress(progress_);
}

void CInventoryBase::RemoteDragUpdate(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget>) {
    if (!dragBehavior_ || gesture == nullptr || IsOpenRefused())
        return;
    if (dragStarting_) {
        const vec2& position = GetPositionAbsolute();
        grabOffset_ = {position.x - gesture->position.x, position.y - gesture->position.y};
        dragStarting_ = false;
    }
    animating_ = false;
    progress_ = DragProgress(*gesture);
    ApplyOpenProgress(progress_);
}

void CInventoryBase::RemoteDragEnd(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget>) {
    // A drag that is refused by now ends without starting a motion, leaving the progress where the
    // last update put it.
    if (!dragBehavior_ || gesture == nullptr || IsOpenRefused())
        return;
    progress_ = DragProgress(*gesture);
    // The behaviours directly: the items-open flag is left as the drag set it.
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    for (const auto& behavior : openBehaviors_)
        behavior->ApplyProgress(progress_, self);
    // Released past the middle: finish opening and close later by itself.
    if (progress_ > 0.5f) {
        closeAfterCountdown_ = true;
        timeToHide_ = autoHideDelay_;
        countdownRunning_ = true;
        velocity_ = openSpeed_;
    } else {
        closeAfterCountdown_ = false;
        timeToHide_ = 0.0f;
        countdownRunning_ = false;
        velocity_ = -openSpeed_;
    }
    animating_ = true;
}

// Rebuilds the behaviour list from the active members of the group and puts the bar at rest in its
// starting position: closed, or open if it cannot be closed. With no behaviours it leaves speed
// and progress untouched.
void CInventoryBase::CollectOpenBehaviors() {
    openBehaviors_.clear();
    dragBehavior_.reset();
    const std::shared_ptr<CClassTypeInfo>& classInfo = GetClassTypeInfo();
    const std::shared_ptr<CClassField> field = classInfo ? classInfo->FindField(kOpenBehaviorGroup) : nullptr;
    if (!field)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> group = CollectNamedGroup(GetSelf(), field);
    float largest = 0.0f;
    for (const auto& member : group->GetObjects()) {
        const std::shared_ptr<CInvOpenBehavior> behavior = DynamicCast<CInvOpenBehavior>(member);
        if (!behavior || !behavior->IsActive())
            continue;
        // The first behaviour sets the value instead of being compared with 0, so the longest
        // duration is taken from the behaviours alone.
        largest = openBehaviors_.empty() ? behavior->GetDuration() : std::max(largest, behavior->GetDuration());
        openBehaviors_.push_back(behavior);
        // With several, the last in group order drags.
        if (auto move = DynamicCast<CInvOpenBehaviorMove>(behavior))
            dragBehavior_ = std::move(move);
    }
    if (openBehaviors_.empty())
        return;
    // Negative durations would make the opening run away from 1 for ever: they count as 1 s too.
    if (largest <= 0.0f)
        largest = 1.0f;
    // Progress runs from 0 to 1, so the speed is one over the longest duration: with 0.5 s and 2 s
    // it is 0.5 per second.
    openSpeed_ = 1.0f / largest;
    velocity_ = -openSpeed_;
    animating_ = false;
    progress_ = canBeClosed_ ? 0.0f : 1.0f;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    for (const auto& behavior : openBehaviors_)
        behavior->ApplyProgress(progress_, self);
}

void CInventoryBase::OnLoaded() {
    CLogicObject::OnLoaded();
    CollectOpenBehaviors();
}

void CInventoryBase::OnCreated(bool createdWhileLoading) {
    // The editor's declaration of "Inventory_up" and "Inventory_down" to the project's
    // mechanics sounds joins with the mechanics-sound table.
    CLogicObject::OnCreated(createdWhileLoading);
}

bool CInventoryBase::SlotHoldsItem(const std::shared_ptr<CSlotBase>& slot) const { return slot && slot->HasItem(); }

void CInventoryBase::Update(float seconds) {
    CLogicObject::Update(seconds);
    // In the editor the bar stays as it was laid out; only the base class step runs.
    if (CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && hierarchy->IsEditorMode())
        return;
    // The step's own calls may release the bar.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Comes before the button tests, which take the front of the list as the leftmost slot and
    // search for the last filled one from the back.
    SortSlots();
    if (const std::shared_ptr<CWidget> button = slideLeftButton_.Lock())
        button->SetVisible(CanSlideForward());
    if (const std::shared_ptr<CWidget> button = slideRightButton_.Lock())
        button->SetVisible(CanSlideBackward());
    // The countdown pauses, without starting over, while the bar is in motion, under the pointer,
    // frozen or has a slot moving.
    if (countdownRunning_ && !animating_ && CanCloseNow()) {
        timeToHide_ -= seconds;
        if (timeToHide_ <= 0.0f) {
            Close();
            countdownRunning_ = false;
        }
    }
    if (keepOpenTime_ > 0.0f)
        keepOpenTime_ = std::max(keepOpenTime_ - seconds, 0.0f);
    const bool slotMoving = IsAnySlotMoving();
    const std::shared_ptr<CPanel> panel = slotsPanel_.Lock();
    // At rest a slot must lie wholly inside the panel to be shown; during a slide a partial
    // overlap is enough, so slots come in and go out at the edges.
    RefreshSlotsInView(panel.get(), !slotMoving);
    if (!slotMoving) {
        if (!slideQueue_.empty())
            ProcessSlideQueue();
        // The pass's answer holds while the stamp stays, which a slide started just now moves.
        const bool frontInView = viewStamp_ != 0 && viewStamp_ == GetHitDataStamp()
                                     ? viewFrontInView_
                                     : slots_.empty() || IsSlotInView(slots_.front(), true);
        // The strip has been slid on while its last visible slot is empty, so it goes back a step.
        // This repeats on later frames until the first slot is in view or an item stands last.
        if (!frontInView) {
            const std::shared_ptr<CSlotBase> last = FindLastSlotInView(true);
            if (last && !SlotHoldsItem(last))
                SlideBackward();
        }
        // Carries out a close that was postponed or turned away by the gate: the flag stays set
        // until Close gets through, so it is tried again on later steps.
        if (closeAfterCountdown_ && !pointerOver_ && !countdownRunning_)
            Close();
    }
    if (!animating_)
        return;
    // Not clamped: the behaviours clamp, so the last frame shows exactly open or closed.
    progress_ += velocity_ * seconds;
    if (velocity_ > 0.0f)
        animating_ = progress_ < 1.0f;
    else if (velocity_ < 0.0f)
        animating_ = progress_ > 0.0f;
    const std::shared_ptr<CScenario> show = ResolveScenarioRef(showScenario_);
    const std::shared_ptr<CScenario> hide = ResolveScenarioRef(hideScenario_);
    if (show && hide) {
        // The hide scenario is used once progress has reached 0 or below, at the end of closing;
        // the rest of the way, in both directions, follows the show scenario. At progress 0.25 a
        // scenario of 2 s is set to 0.5 s.
        const std::shared_ptr<CScenario>& scenario = progress_ > 0.0f ? show : hide;
        // Scrubbed, not played.
        scenario->Play();
        scenario->Seek(scenario->GetDuration() * progress_);
        scenario->Stop();
    }
    ApplyOpenProgress(progress_);
}

} // namespace Velto
