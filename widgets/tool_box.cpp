/*
 * Slides a panel between a hidden and a shown position, driven by a drag handle, by timed motions
 * or by changes in its slots. SetBoxPosition turns a point into showRatio_ (0 hidden, 1 shown) and
 * moves box and handle together; drags, Update and JumpTo all go through it. StartMotion only sets
 * up a motion, which Update then plays and ends with the show or hide event. LayoutSlots stacks
 * the visible slots, resizes the box and recomputes both end positions, which must exist before
 * anything moves the box. A shown box listens for first touches and hides when one lands outside
 * it.
 */
#include "widgets/tool_box.h"

#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scene/scene_math.h"
#include "widgets/drag_widget.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CToolBox, CPanel, "CToolBox", 0);

namespace {

// Each name serves as field, trigger and action name at once, which lets FireBoxEvent use one
// string for both calls.
constexpr const char* kOnShow = "OnToolBoxShow";
constexpr const char* kOnHide = "OnToolBoxHide";

vec2 Plus(const vec2& a, const vec2& b) { return {a.x + b.x, a.y + b.y}; }
vec2 Minus(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }
vec2 Times(const vec2& a, float k) { return {a.x * k, a.y * k}; }
float Dot(const vec2& a, const vec2& b) { return a.x * b.x + a.y * b.y; }


} // namespace

CToolBox::CToolBox() = default;

bool CToolBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CToolBox;
    CClassTypeInfo::BeginGroup("");
    classInfo->AddField(CreateReferenceField<CDragWidget>("", "Drag Widget", VELTO_FIELD_OFFSET(C, dragWidget_)));
    classInfo->AddField(
        CreateReferenceField<CHierarchyObject2D>("", "Drag Widget Root", VELTO_FIELD_OFFSET(C, dragWidgetRoot_)));
    classInfo->AddField(
        CreateReferenceVectorField<CHierarchyObject2D>("", "Slot Roots", VELTO_FIELD_OFFSET(C, slotRoots_)));
    classInfo->AddField(
        CreateBoolField("", "Show On Slot Activated", VELTO_FIELD_OFFSET(C, showOnSlotActivated_)));
    classInfo->AddField(CreateFloatField("", "Show Anim Time", VELTO_FIELD_OFFSET(C, showAnimTime_)));
    classInfo->AddField(CreateFloatField("", "Hide Anim Time", VELTO_FIELD_OFFSET(C, hideAnimTime_)));
    ApplyFieldFlags(classInfo->AddField(CreateFloatField("", "ShowRatio", VELTO_FIELD_OFFSET(C, showRatio_))),
                    kFieldFlagReported);
    for (const char* event : {kOnShow, kOnHide}) {
        SetFieldThirdText(SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", event)),
                                                        kFieldFlagEditorKind1),
                                        FindClassListProvider("CActionLogic")),
                          "Logic");
        classInfo->AddTrigger(CreateVoidTriggerDef(event));
    }
    // ConnectHandleEvents refers to these functions by name, so a name changed here has to change
    // there too.
    classInfo->AddFunction(MakeFunctionDef("OnWidgetDragStart", &C::OnWidgetDragStart));
    classInfo->AddFunction(MakeFunctionDef("OnWidgetDragUpdate", &C::OnWidgetDragUpdate));
    classInfo->AddFunction(MakeFunctionDef("OnWidgetDragEnd", &C::OnWidgetDragEnd));
    classInfo->AddFunction(MakeFunctionDef("OnWidgetDragCancel", &C::OnWidgetDragCancel));
    classInfo->AddFunction(MakeFunctionDef("OnWidgetClick", &C::OnWidgetClick));
    classInfo->AddFunction(MakeFunctionDef("OnSlotChanged", &C::OnSlotChanged));
    return true;
}

void CToolBox::SetDragWidget(const std::shared_ptr<CDragWidget>& widget) { dragWidget_ = widget; }
void CToolBox::SetDragWidgetRoot(const std::shared_ptr<CHierarchyObject2D>& root) { dragWidgetRoot_ = root; }
// The order of adding is the order of stacking in LayoutSlots. Nothing is laid out here.
void CToolBox::AddSlotRoot(const std::shared_ptr<CHierarchyObject2D>& root) {
    reference_ptr<CHierarchyObject2D> slot;
    slot = root;
    slotRoots_.push_back(slot);
}

// A box without a hierarchy counts as not being edited.
bool CToolBox::IsEditorHierarchy() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// The path.

void CToolBox::ComputeEndPositions() {
    const float height = GetHeight();
    const float rotation = GetRotationAbsolute();
    const vec2 offset{-height * std::sin(rotation), height * std::cos(rotation)};
    if (showRatio_ > 0.5f) {
        shownPosition_ = GetPosition();
        hiddenPosition_ = Minus(shownPosition_, offset);
    } else {
        hiddenPosition_ = GetPosition();
        shownPosition_ = Plus(hiddenPosition_, offset);
    }
    // Kept in the box's own coordinates, so SetBoxPosition can put the handle back at the same
    // spot of the box wherever the box goes.
    if (const std::shared_ptr<CDragWidget> handle = dragWidget_.Lock())
        handleOffset_ = WorldToLocal(handle->GetPositionAbsolute(), true);
}

// Projects the point onto the path and clamps it to the two ends, so sideways movement is dropped.
// With hidden (0, 0) and shown (0, 200), the point (30, 150) gives t = 30000 / 40000 = 0.75 and
// the box goes to (0, 150).
void CToolBox::SetBoxPosition(const vec2& point) {
    const vec2 path = Minus(shownPosition_, hiddenPosition_);
    const float length = Dot(path, path);
    // Both ends in one place (a box without height): the box counts as hidden.
    const float t = length > 0.0f ? std::clamp(Dot(Minus(point, hiddenPosition_), path) / length, 0.0f, 1.0f) : 0.0f;
    showRatio_ = t;
    SetPosition(Plus(hiddenPosition_, Times(path, t)));
    if (const std::shared_ptr<CDragWidget> handle = dragWidget_.Lock())
        handle->SetPositionAbsolute(LocalToWorld(handleOffset_, true));
}

// Motions.

void CToolBox::StartMotion(Motion motion) {
    motion_ = motion;
    // The time shrinks with the way left, so a motion begun halfway keeps its pace. Showing from
    // ratio 0.25 with a show time of 0.4 and a time scale of 0.5 takes 0.75 * 0.4 * 0.5 = 0.15
    // seconds.
    motionDuration_ = motion == kShowing ? (1.0f - showRatio_) * showAnimTime_ * timeScale_
                                         : showRatio_ * hideAnimTime_ * timeScale_;
    motionElapsed_ = 0.0f;
    motionStartRatio_ = showRatio_;
}

void CToolBox::JumpTo(bool shown) {
    SetBoxPosition(shown ? shownPosition_ : hiddenPosition_);
    // Set again because SetBoxPosition gives 0 for a box without height, even when it is to be
    // shown.
    showRatio_ = shown ? 1.0f : 0.0f;
    motion_ = kIdle;
    if (shown)
        NotifyShown();
    else
        NotifyHidden();
}

void CToolBox::Update(float seconds) {
    CPanel::Update(seconds);
    if (motion_ == kIdle)
        return;
    motionElapsed_ += seconds;
    // A motion without duration ends at the first update.
    const float q = motionDuration_ > 0.0f ? motionElapsed_ / motionDuration_ : 1.0f;
    const bool showing = motion_ == kShowing;
    const vec2& target = showing ? shownPosition_ : hiddenPosition_;
    if (q < 1.0f) {
        const float k = CatmullRom(0.0f, 0.0f, 1.0f, 1.0f, q);
        // The start comes from the ratio saved by StartMotion. SetBoxPosition rewrites showRatio_
        // on every update, so starting from that would add the easing up again and again.
        const vec2 from = Plus(hiddenPosition_, Times(Minus(shownPosition_, hiddenPosition_), motionStartRatio_));
        SetBoxPosition(Plus(from, Times(Minus(target, from), k)));
        return;
    }
    SetBoxPosition(target);
    // Idle before the event, so that a motion its handlers start is kept.
    motion_ = kIdle;
    motionDuration_ = 0.0f;
    motionElapsed_ = 0.0f;
    motionStartRatio_ = 0.0f;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (showing)
        NotifyShown();
    else
        NotifyHidden();
}

// An instant show sends the event whatever fireWhenShown says, and an animated one sends it when
// Update reaches the end. The flag matters only for a box that is already fully shown.
bool CToolBox::ShowBox(bool instant, bool fireWhenShown) {
    if (instant)
        JumpTo(true);
    else if (showRatio_ < 1.0f)
        StartMotion(kShowing);
    else if (fireWhenShown)
        NotifyShown();
    return true;
}

bool CToolBox::HideBox(bool instant, bool fireWhenHidden) {
    if (instant)
        JumpTo(false);
    else if (showRatio_ > 0.0f)
        StartMotion(kHiding);
    else if (fireWhenHidden)
        NotifyHidden();
    return true;
}

// Without toggle the box goes to the nearer end, with toggle to the other one. At ratio 0.7 it
// shows without toggle and hides with it; exactly 0.5 counts as hidden. fireWhenThere covers a box
// already at its target, where no motion would send the event.
void CToolBox::Settle(bool toggle, bool fireWhenThere) {
    const bool mostlyShown = showRatio_ > 0.5f;
    if (mostlyShown == toggle) {
        if (showRatio_ > 0.0f)
            StartMotion(kHiding);
        else if (fireWhenThere)
            NotifyHidden();
    } else {
        if (showRatio_ < 1.0f)
            StartMotion(kShowing);
        else if (fireWhenThere)
            NotifyShown();
    }
}

void CToolBox::SnapToEnd(bool toggle) { JumpTo((showRatio_ > 0.5f) != toggle); }

// Events and first touches.

void CToolBox::FireBoxEvent(const char* name) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FireTrigger(name);
    RunEventActions(name);
}

void CToolBox::NotifyShown() {
    RegisterFirstTouch();
    FireBoxEvent(kOnShow);
}

void CToolBox::NotifyHidden() { FireBoxEvent(kOnHide); }

void CToolBox::RegisterFirstTouch() {
    // The flag prevents a second registration when the box is shown again. It is set only after
    // the listener is added, so a show that finds no manager leaves the next one free to try.
    if (registeredForFirstTouch_ || IsEditorHierarchy())
        return;
    const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager();
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (!manager || !self)
        return;
    manager->AddInputListener(self, {kGestureFirstTouch});
    registeredForFirstTouch_ = true;
}

void CToolBox::UnregisterFirstTouch() {
    if (!registeredForFirstTouch_)
        return;
    if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
        manager->RemoveInputListener(this);
    registeredForFirstTouch_ = false;
}

void CToolBox::StartHiding() {
    UnregisterFirstTouch();
    // HideBox leaves the listener in place, so a touch can still arrive when the box is already
    // hidden; then only the listener is removed.
    if (showRatio_ > 0.0f)
        StartMotion(kHiding);
}

void CToolBox::OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) {
    CPanel::OnGestureRecognized(widget, event);
    if (event.kind != kGestureFirstTouch)
        return;
    if (ContainsPoint(event.position))
        return;
    // The handle may lie outside the box's area, and so may child widgets, so both are tested on
    // their own before the touch counts as outside.
    if (const std::shared_ptr<CDragWidget> handle = dragWidget_.Lock())
        if (handle->ContainsPoint(event.position))
            return;
    if (widget && (widget.get() == this || widget->IsDescendantOf(this)))
        return;
    StartHiding();
}

// The handle.

void CToolBox::ConnectHandleEvents() {
    if (IsEditorHierarchy())
        return;
    const std::shared_ptr<CRttiClass> self = LockSelf();
    if (!self)
        return;
    if (const std::shared_ptr<CDragWidget> handle = dragWidget_.Lock()) {
        static constexpr const char* kPairs[][2] = {{"OnClick", "OnWidgetClick"},
                                                    {"OnDragStart", "OnWidgetDragStart"},
                                                    {"OnDragUpdate", "OnWidgetDragUpdate"},
                                                    {"OnDragEnd", "OnWidgetDragEnd"},
                                                    {"OnDragCancel", "OnWidgetDragCancel"}};
        for (const auto& pair : kPairs)
            handle->ConnectTrigger(pair[0], self, pair[1], false);
    }
    for (const reference_ptr<CHierarchyObject2D>& slot : slotRoots_) {
        if (const std::shared_ptr<CHierarchyObject2D> root = slot.Lock()) {
            root->ConnectTrigger("OnShow", self, "OnSlotChanged", false);
            root->ConnectTrigger("OnHide", self, "OnSlotChanged", false);
        }
    }
}

// The result is in the parent's coordinates, like GetPosition, so the two can be subtracted.
vec2 CToolBox::PointerInParent(const SDragGestureEventInfo& info) const {
    return WorldToParent(Plus(info.position, info.offset), false);
}

void CToolBox::OnWidgetDragStart(SDragGestureEventInfo* info) {
    if (info == nullptr)
        return;
    // Remembers where the box was grabbed so that it does not jump to the pointer. Grabbed at 120
    // with the box at 100, the offset is 20, and a pointer at 150 puts the box at 130.
    grabOffset_ = Minus(PointerInParent(*info), GetPosition());
    // Stops a running motion, which would otherwise move the box against the drag.
    motion_ = kIdle;
}

void CToolBox::OnWidgetDragUpdate(SDragGestureEventInfo* info) {
    if (info != nullptr)
        SetBoxPosition(Minus(PointerInParent(*info), grabOffset_));
}

void CToolBox::OnWidgetDragEnd(SDragGestureEventInfo* info) {
    // Without info the last position stays, but the box still settles.
    OnWidgetDragUpdate(info);
    Settle(false, true);
}

void CToolBox::OnWidgetDragCancel(SDragGestureEventInfo*) { Settle(false, true); }

// Toggling always heads for the far end, so the box is never there already and the second argument
// has no effect.
void CToolBox::OnWidgetClick(vec2) { Settle(true, false); }

void CToolBox::OnSlotChanged() { LayoutSlots(); }

// Slots.

void CToolBox::PlaceBelow(CHierarchyObject2D& object, float y) const {
    // Goes through world coordinates because the object's parent need not be the box. Only y
    // changes; the object keeps its x.
    const vec2 inParent = object.WorldToParent(LocalToWorld({0.0f, y}, false), false);
    object.SetPosition({object.GetPosition().x, inParent.y});
}

void CToolBox::LayoutSlots() {
    if (slotRoots_.empty() || IsEditorHierarchy())
        return;
    // ComputeEndPositions below needs the box exactly at an end. This also cancels a running
    // motion and sends the show or hide event.
    SnapToEnd(false);
    float y = 0.0f;
    std::size_t visible = 0;
    for (const reference_ptr<CHierarchyObject2D>& slot : slotRoots_) {
        const std::shared_ptr<CHierarchyObject2D> root = slot.Lock();
        if (!root || !root->IsVisible())
            continue;
        ++visible;
        // Converted to the box's units so that a scaled slot takes up its real height. Of three
        // slots 40 high with the middle one invisible, the others go to 0 and 40, and the drag
        // widget root to 80.
        const vec2 height = WorldVectorToLocal(root->LocalVectorToWorld({0.0f, root->GetHeight()}));
        PlaceBelow(*root, y);
        y += height.y;
    }
    if (const std::shared_ptr<CHierarchyObject2D> root = dragWidgetRoot_.Lock())
        PlaceBelow(*root, y);
    if (showRatio_ <= 0.5f) {
        // A hidden box keeps its bottom edge where it is while it grows or shrinks.
        const float grown = y - GetHeight();
        const float rotation = GetRotationAbsolute();
        // At rotation 0, growing from 80 to 120 moves a hidden box from y = -80 to -120, so its
        // shown position stays at 0.
        SetPosition(Minus(GetPosition(), Times({-std::sin(rotation), std::cos(rotation)}, grown)));
    }
    // The height has to be set before the end positions, which are computed from it.
    SetHeight(y);
    ComputeEndPositions();
    // Fewer visible slots make a shorter path, so the motion time shrinks too: two of three slots
    // take two thirds of it.
    timeScale_ = visible > 0 ? static_cast<float>(visible) / static_cast<float>(slotRoots_.size()) : 1.0f;
    const auto count = static_cast<std::uint8_t>(visible);
    if (count > visibleSlotCount_ && showOnSlotActivated_ && showRatio_ < 1.0f)
        StartMotion(kShowing);
    visibleSlotCount_ = count;
}

// Life cycle.

void CToolBox::OnLoaded() {
    CPanel::OnLoaded();
    ConnectHandleEvents();
    // LayoutSlots snaps to an end position, so both must be known first. Without slots it returns
    // early, and these values stay in use.
    ComputeEndPositions();
    LayoutSlots();
    // Comes last to cancel a show motion that LayoutSlots may have started, so the box begins
    // hidden. In the editor it stays where it was placed.
    if (!IsEditorHierarchy())
        JumpTo(false);
}

// A box resting open counts as animating too, which matches StopAnimations closing it.
bool CToolBox::IsAnimating() const { return showRatio_ > 0.0f || CPanel::IsAnimating(); }

void CToolBox::StopAnimations() {
    CPanel::StopAnimations();
    if (showRatio_ > 0.0f)
        JumpTo(false);
}

} // namespace Velto
