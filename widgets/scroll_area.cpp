/*
 * Turns touch drags, the wheel, a bound scroll bar and automatic scrolling into one scroll
 * position and moves the content object to match. The content moves in ScrollTo, which clamps the
 * position and notes whether the end was passed. A released drag or a bar click goes through
 * StartGlide, which only sets up the movement; Update then advances it frame by frame with
 * GlideStep. Update also registers for input, runs the events and times the indicator. The current
 * position is not stored: GetScrollPosition reads it back from the content's transform.
 */
#include "widgets/scroll_area.h"

#include "core/clock.h"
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
#include "reflection/typed_field.h"
#include "widgets/scroll_bar.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CScrollArea, CWidget, "CScrollArea", 0);

namespace {

constexpr const char* kAutoScrollLoopEvent = "OnAutoScrollLoop";
constexpr const char* kAutoScrollEndEvent = "OnAutoScrollEnd";
constexpr const char* kScrollEndEvent = "OnScrollEnd";
constexpr float kIndicatorFadeIn = 0.125f;
constexpr float kIndicatorShowTime = 0.5f;
constexpr float kIndicatorFadeOut = 0.5f;
// A click or step on the bound bar glides at half the speed limit.
constexpr float kBarStepSpeed = CScrollArea::kMaxGlideSpeed * 0.5f;


// For values of zero and above, 2.4 becomes 2 and 2.5 becomes 3, because the cast drops the
// fraction after the half is added.
float RoundHalfUp(float value) { return static_cast<float>(static_cast<std::int64_t>(value + 0.5f)); }

} // namespace

// objectFlags_ comes from the base class, so the bit is added with OR. Looping has an effect only
// while kAutoScroll is set too, as Update tests that flag first.
CScrollArea::CScrollArea() { objectFlags_ |= kAutoScrollLoop; }

bool CScrollArea::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CScrollArea;
    CClassTypeInfo::BeginGroup("");
    const std::uint16_t flags = VELTO_FIELD_OFFSET(C, objectFlags_);
    classInfo->AddField(CreateFlagField("", "Auto Scroll", flags, kAutoScroll));
    classInfo->AddField(CreateFlagField("", "Auto Scroll Loop", flags, kAutoScrollLoop));
    classInfo->AddField(CreateFloatField("", "Auto Scroll Speed", VELTO_FIELD_OFFSET(C, autoScrollSpeed_)));
    classInfo->AddField(CreateFloatField("", "Auto Scroll Restore Time", VELTO_FIELD_OFFSET(C, autoScrollRestoreTime_)));
    classInfo->AddField(CreateBoolField("", "Snap Mode", VELTO_FIELD_OFFSET(C, snapMode_)));
    classInfo->AddField(CreateUIntField("", "Snap Top Offset", VELTO_FIELD_OFFSET(C, snapTopOffset_)));
    classInfo->AddField(CreateUIntField("", "Snap Bottom Offset", VELTO_FIELD_OFFSET(C, snapBottomOffset_)));
    classInfo->AddField(CreateUIntField("", "Snap Sections", VELTO_FIELD_OFFSET(C, snapSections_)));
    classInfo->AddField(CreateReferenceField<CHierarchyObject2D>("", "Anchor to move", VELTO_FIELD_OFFSET(C, anchor_)));
    classInfo->AddField(CreateReferenceField<CWidget>("", "Scrollbar panel", VELTO_FIELD_OFFSET(C, scrollbarPanel_)));
    classInfo->AddField(CreateReferenceField<CScrollBar>("", "Scrollbar", VELTO_FIELD_OFFSET(C, scrollBar_)));
    // OnLoaded connects the bar's trigger to this function by name, so the two strings must stay
    // equal.
    classInfo->AddFunction(MakeFunctionDef("ScrollBarChangedValue", &C::ScrollBarChangedValue));
    for (const char* event : {kAutoScrollLoopEvent, kAutoScrollEndEvent, kScrollEndEvent}) {
        SetFieldThirdText(SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", event)),
                                                        kFieldFlagEditorKind1),
                                        FindClassListProvider("CActionLogic")),
                          "Logic");
    }
    return true;
}

void CScrollArea::SetScrollBar(const std::shared_ptr<CScrollBar>& bar) { scrollBar_ = bar; }

bool CScrollArea::IsEditorHierarchy() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

bool CScrollArea::IsBarDragging() const {
    const std::shared_ptr<CScrollBar> bar = scrollBar_.Lock();
    return bar && bar->IsDragging();
}

// Measures.

float CScrollArea::GetContentHeight() const {
    const std::shared_ptr<CHierarchyObject2D> content = anchor_.Lock();
    if (!content)
        return 0.0f;
    // Both corners go through world space, so scales on the way are included: content 500 high at
    // scale 2 measures 1000 in an unscaled area.
    const vec2 top = WorldToLocal(content->LocalToWorld({0.0f, 0.0f}, true), true);
    const vec2 bottom = WorldToLocal(content->LocalToWorld({content->GetWidth(), content->GetHeight()}, true), true);
    return bottom.y - top.y;
}

// Negative when the content is shorter than the area, for example 200 - 300 = -100. ScrollTo
// therefore refuses a range that is not above zero before it divides by it.
float CScrollArea::GetScrollRange() const { return GetContentHeight() - GetHeight(); }

float CScrollArea::GetScrollPosition() const {
    const std::shared_ptr<CHierarchyObject2D> content = anchor_.Lock();
    if (!content || !(GetScrollRange() > 0.0f))
        return 0.0f;
    return -WorldToLocal(content->LocalToWorld({0.0f, 0.0f}, true), true).y;
}

// Finds where the content's top belongs in the area's space and shifts the content by the
// difference. With content 1000 high in an area of 300 the range is 700: position 750 is clamped
// to 700, returns false and marks the end, while exactly 700 returns true and does not mark it.
bool CScrollArea::ScrollTo(float position, bool round, bool updateIndicator) {
    const std::shared_ptr<CHierarchyObject2D> content = anchor_.Lock();
    const float range = GetScrollRange();
    if (!content || !(range > 0.0f))
        return false;
    if (round)
        position = RoundHalfUp(position);
    bool inside = true;
    bool end = false;
    // A NaN from a degenerate drag counts as the top.
    if (!(position >= 0.0f)) {
        position = 0.0f;
        inside = false;
    } else if (position > range) {
        position = range;
        inside = false;
        end = true;
    }
    // The content's parent may have a scale or rotation of its own, so the shift is worked out as
    // a world vector and converted to parent units. Reusing origin.x keeps the content's sideways
    // place.
    const vec2 origin = WorldToLocal(content->LocalToWorld({0.0f, 0.0f}, true), true);
    const vec2 from = LocalToWorld(origin, true);
    const vec2 to = LocalToWorld({origin.x, -position}, true);
    const vec2 delta = content->WorldVectorToParent({to.x - from.x, to.y - from.y});
    const vec2& current = content->GetPosition();
    content->SetPosition({current.x + delta.x, current.y + delta.y});
    if (updateIndicator)
        SetIndicatorFraction(position / range);
    // Each arrival at the end is reported once.
    if (end && !atEnd_)
        endReported_ = false;
    // Stored after the test above, which needs the previous state to tell an arrival from another
    // push past the end.
    atEnd_ = end;
    return inside;
}

// Puts the indicator at the right edge and passes the same fraction to the bound bar. In an area
// 300 high, a panel of 60 has 240 left to travel, so fraction 0.5 places it at y 120.
void CScrollArea::SetIndicatorFraction(float fraction) {
    if (const std::shared_ptr<CWidget> panel = scrollbarPanel_.Lock()) {
        const vec2 size = WorldVectorToLocal(panel->LocalVectorToWorld({panel->GetWidth(), panel->GetHeight()}));
        const float room = GetHeight() - size.y;
        // An indicator as tall as the area has nowhere to go, and the bar follows it.
        if (!(room > 0.0f))
            return;
        const vec2 local{RoundHalfUp(GetWidth() - size.x), RoundHalfUp(room * fraction)};
        panel->SetPosition(panel->WorldToParent(LocalToWorld(local, true), true));
        if (!indicatorShown_) {
            panel->FadeIn(kIndicatorFadeIn);
            indicatorTime_ = 0.0f;
            indicatorShown_ = true;
        }
    }
    if (const std::shared_ptr<CScrollBar> bar = scrollBar_.Lock()) {
        // While the user drags the bar, it is the source of the movement; writing a value back
        // would pull the slider from the pointer.
        if (bar->IsDragging())
            return;
        // A changed bar value fires the trigger that calls ScrollBarChangedValue. The flag makes
        // that call return at once; without it a sync could start a new glide.
        syncingBar_ = true;
        bar->SetValue(bar->GetMinValue() + fraction * (bar->GetMaxValue() - bar->GetMinValue()));
        syncingBar_ = false;
    }
}

// Glides.

void CScrollArea::StartGlide(float position, float velocity) {
    float speed = std::fabs(velocity);
    if (std::isnan(speed))
        speed = 0.0f;
    speed = std::min(speed, kMaxGlideSpeed);
    const float direction = velocity > 0.0f ? 1.0f : (velocity < 0.0f ? -1.0f : 0.0f);
    // Braking from 500 takes 0.5 seconds and covers 500 * 0.5 - 1000 * 0.25 / 2 = 125 pixels. At
    // the limit of 950 it is 0.95 seconds and 451.25 pixels.
    const float seconds = speed / kDeceleration;
    const float distance = speed * seconds - kDeceleration * seconds * seconds / 2.0f;
    float target = position + direction * distance;
    float duration = seconds;
    const float contentHeight = GetContentHeight();
    // Zero velocity passes through here too, which is how a released slider or a slow drag still
    // reaches a snap point.
    if (snapMode_ && target > 0.0f && target < contentHeight) {
        const auto top = static_cast<float>(snapTopOffset_);
        // The bottom offset never lowers the limit below the content's end.
        const float upper = std::min(contentHeight + static_cast<float>(snapBottomOffset_), contentHeight);
        snapPoints_.clear();
        snapPoints_.push_back(0.0f);
        snapPoints_.push_back(contentHeight);
        snapPoints_.push_back(top);
        snapPoints_.push_back(upper);
        const float sections = static_cast<float>(snapSections_);
        // Adds the inner boundaries only. With content 1000 high, a top offset of 100 and 3
        // sections, the points are 0, 100, 400, 700 and 1000; with 0 or 1 sections the loop adds
        // nothing.
        for (std::uint32_t index = 1; index < snapSections_; ++index)
            snapPoints_.push_back(top + static_cast<float>(index) * (upper - top) / sections);
        std::sort(snapPoints_.begin(), snapPoints_.end());
        snapPoints_.erase(std::unique(snapPoints_.begin(), snapPoints_.end()), snapPoints_.end());
        // Finds the two points around the target; this needs the sorted list. Between 400 and 700,
        // a target of 600 has fraction 0.67 and goes on to 700, while 500 has 0.33 and goes back
        // to 400. An exact middle goes back.
        const auto above = std::upper_bound(snapPoints_.begin(), snapPoints_.end(), target);
        const float next = above != snapPoints_.end() ? *above : 0.0f;
        const float prev = above != snapPoints_.begin() ? *(above - 1) : contentHeight;
        if (next != prev) {
            const float fraction = (target - prev) / (next - prev);
            if (fraction > 0.5f) {
                target = next;
                // After a snap the duration comes from the fraction and not from the speed, so it
                // lies between 0.5 and 1 second.
                duration = fraction;
            } else {
                target = prev;
                duration = 1.0f - fraction;
            }
        }
    }
    glideStart_ = position;
    glideTarget_ = target;
    glideDuration_ = duration;
    glideElapsed_ = 0.0f;
    animating_ = true;
}

void CScrollArea::StopGlide() {
    animating_ = false;
    glideStart_ = 0.0f;
    glideTarget_ = 0.0f;
    glideDuration_ = 0.0f;
    glideElapsed_ = 0.0f;
}

// The square root makes the glide start fast and end slowly: a quarter of the duration covers half
// the distance, so a glide from 0 to 200 over 1 second is at 100 after 0.25 seconds.
void CScrollArea::GlideStep(float seconds) {
    glideElapsed_ += seconds;
    // Without speed or snapping the duration is 0; the glide then counts as finished in its first
    // step, and the division is avoided.
    const float progress = glideDuration_ > 0.0f ? glideElapsed_ / glideDuration_ : 1.0f;
    if (progress >= 1.0f) {
        ScrollTo(glideTarget_, false, true);
        StopGlide();
        return;
    }
    // A target may lie beyond the scroll range, such as a snap point at the content's full height.
    // ScrollTo then clamps and returns false, and the glide ends at the edge.
    if (!ScrollTo(glideStart_ + std::sqrt(progress) * (glideTarget_ - glideStart_), false, true))
        StopGlide();
}

void CScrollArea::Reset() {
    StartGlide(GetScrollPosition(), 0.0f);
    StopGlide();
    ScrollTo(0.0f, true, false);
    dragStartPoint_ = {};
    dragStartPosition_ = 0.0f;
    restoreCountdown_ = 0.0f;
    // This call may start to fade the panel in, so hiding it has to come afterwards.
    SetIndicatorFraction(0.0f);
    if (const std::shared_ptr<CWidget> panel = scrollbarPanel_.Lock())
        panel->Hide();
}

// The bound bar.

void CScrollArea::ScrollBarChangedValue() {
    if (syncingBar_ || dragging_)
        return;
    const std::shared_ptr<CScrollBar> bar = scrollBar_.Lock();
    if (!bar || !anchor_.Lock())
        return;
    const float span = bar->GetMaxValue() - bar->GetMinValue();
    // An empty range has one position: the top.
    const float fraction = span != 0.0f ? (bar->GetValue() - bar->GetMinValue()) / span : 0.0f;
    const float position = fraction * GetScrollRange();
    if (bar->IsDragging()) {
        ScrollTo(position, true, false);
        barSyncPending_ = true;
        return;
    }
    // Here the bar's new value only chooses the direction. At position 200 with the bar asking for
    // 500, the glide aims at 200 + 112.8125 = 312.8125 before snapping, and its steps then set the
    // bar to match the content.
    const float current = GetScrollPosition();
    StartGlide(current, current - position > 0.0f ? -kBarStepSpeed : kBarStepSpeed);
}

// Input.

void CScrollArea::Register() {
    // Each early return leaves registered_ false, so Update tries again as long as input is
    // wanted.
    if (registered_ || IsEditorHierarchy())
        return;
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsUpdating())
        return;
    const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager();
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (!manager || !self)
        return;
    manager->AddInputListener(self, {kGestureDrag, kGesturePress, kGestureFirstTouch, kGestureSimpleTouch});
    registered_ = true;
}

void CScrollArea::RequestInput() { inputWanted_ = true; }

void CScrollArea::ReleaseInput() {
    // Cleared even when nothing is registered yet, so a request still waiting for Update is
    // dropped as well.
    inputWanted_ = false;
    if (!registered_)
        return;
    if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
        manager->RemoveInputListener(this);
    registered_ = false;
}

void CScrollArea::OnWheel(const std::shared_ptr<CHierarchyObject>& widget, std::int32_t delta, std::uint32_t modifiers) {
    CWidget::OnWheel(widget, delta, modifiers);
    // A running glide would overwrite the wheel's position in its next step.
    StopGlide();
    ScrollTo(GetScrollPosition() - static_cast<float>(delta), false, true);
}

void CScrollArea::OnGestureBegan(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) {
    CWidget::OnGestureBegan(widget, event);
    if (event.kind != kGestureSimpleTouch || !IsInputEnabled() || !ContainsPoint(event.position))
        return;
    dragging_ = true;
    // The drag is measured from this start position and start point, not from the previous event.
    // A finger pulled 50 past the end must therefore come back 50 before the content moves again.
    dragStartPosition_ = GetScrollPosition();
    dragStartPoint_ = WorldToLocal(event.position, true);
    lastDragY_ = dragStartPoint_.y;
    dragVelocity_ = 0.0f;
    lastDragTime_ = GetMillisecondsSinceStart();
    StopGlide();
}

void CScrollArea::OnGestureChanged(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) {
    CWidget::OnGestureChanged(widget, event);
    if (event.kind != kGestureSimpleTouch || !dragging_)
        return;
    const float y = WorldToLocal(event.position, true).y;
    const std::uint32_t now = GetMillisecondsSinceStart();
    // Two samples in one millisecond give an endless speed, which the glide limits.
    dragVelocity_ = (y - lastDragY_) * 1000.0f / static_cast<float>(now - lastDragTime_);
    lastDragY_ = y;
    lastDragTime_ = now;
    ScrollTo(DragPosition(y), false, true);
}

void CScrollArea::OnGestureEnded(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) {
    CWidget::OnGestureEnded(widget, event);
    if (event.kind != kGestureSimpleTouch || !dragging_)
        return;
    // Finger and position run in opposite directions: a finger moving from y 200 to 190 in 20 ms
    // has velocity -500, which becomes a glide of +500.
    const float velocity = -dragVelocity_;
    if (std::fabs(velocity) >= kMinGlideSpeed)
        StartGlide(GetScrollPosition(), velocity);
    else
        StartGlide(DragPosition(WorldToLocal(event.position, true).y), 0.0f);
    dragging_ = false;
    // Reset only now, because DragPosition above still reads the drag's start.
    dragStartPoint_ = {};
    dragStartPosition_ = 0.0f;
    dragVelocity_ = 0.0f;
}

void CScrollArea::OnGestureCancelled(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) {
    CWidget::OnGestureCancelled(widget, event);
    if (event.kind != kGestureSimpleTouch || !dragging_)
        return;
    StartGlide(GetScrollPosition(), 0.0f);
    dragging_ = false;
}

// Life cycle.

void CScrollArea::Update(float seconds) {
    CWidget::Update(seconds);
    if (IsEditorHierarchy())
        return;
    if (inputWanted_ && !registered_)
        Register();
    // Event actions could release the last other reference to this area; this one keeps it valid
    // until Update returns.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Tested before this update moves anything, so an arrival made by a glide is reported one
    // update later. An arrival made by a drag waits until the drag is over.
    if (atEnd_ && !endReported_ && !dragging_) {
        endReported_ = true;
        RunEventActions(kScrollEndEvent);
    }
    if (barSyncPending_ && scrollBar_.Lock() && !IsBarDragging()) {
        // A slider drag ends in a glide of its own, so that snapping follows it.
        StartGlide(GetScrollPosition(), 0.0f);
        barSyncPending_ = false;
    }
    // A drag or a glide refills the wait, 3 seconds by default, before automatic scrolling goes
    // on.
    if (dragging_ || animating_) {
        indicatorTime_ = 0.0f;
        restoreCountdown_ = autoScrollRestoreTime_;
    }
    if (animating_) {
        GlideStep(seconds);
    } else if (!dragging_ && (objectFlags_ & kAutoScroll) != 0) {
        if (restoreCountdown_ > 0.0f) {
            restoreCountdown_ = std::max(restoreCountdown_ - seconds, 0.0f);
        } else {
            const float old = GetScrollPosition();
            if (!ScrollTo(old + autoScrollSpeed_ * seconds, false, false)) {
                if ((objectFlags_ & kAutoScrollLoop) != 0) {
                    RunEventActions(kAutoScrollLoopEvent);
                    // The jump to the top also clears the end mark, so the next update has no
                    // arrival to report.
                    ScrollTo(0.0f, true, false);
                } else if (GetScrollPosition() != old) {
                    // A changed position marks the first arrival: moving from 699 to 700 runs the
                    // event, while the next update is clamped to 700 again and stays quiet.
                    RunEventActions(kAutoScrollEndEvent);
                }
            }
        }
    }
    if (indicatorShown_) {
        indicatorTime_ += seconds;
        if (indicatorTime_ >= kIndicatorShowTime) {
            if (const std::shared_ptr<CWidget> panel = scrollbarPanel_.Lock())
                panel->FadeOut(kIndicatorFadeOut);
            indicatorTime_ = 0.0f;
            indicatorShown_ = false;
        }
    }
}

void CScrollArea::OnAncestorChanged(const std::shared_ptr<CHierarchyObject>& movedObject, std::int32_t depth) {
    CWidget::OnAncestorChanged(movedObject, depth);
    Reset();
}

void CScrollArea::SetParent(const std::shared_ptr<CHierarchyObject>& parent) {
    CWidget::SetParent(parent);
    Reset();
}

void CScrollArea::OnEnter() {
    CWidget::OnEnter();
    Reset();
    if (IsVisible())
        RequestInput();
}

void CScrollArea::OnLeave() {
    CWidget::OnLeave();
    ReleaseInput();
}

void CScrollArea::OnLoaded() {
    CWidget::OnLoaded();
    if (IsEditorHierarchy())
        return;
    if (const std::shared_ptr<CScrollBar> bar = scrollBar_.Lock())
        bar->ConnectTrigger("On change value", LockSelf(), "ScrollBarChangedValue", false);
    Reset();
}

// Input follows visibility: a hidden area gives up its listener, and a visible one only files a
// request that Update carries out.
void CScrollArea::UpdateGfxVisibility() {
    CWidget::UpdateGfxVisibility();
    if (IsVisible())
        RequestInput();
    else
        ReleaseInput();
}

void CScrollArea::Show(const SEventCallInfo& info) {
    CWidget::Show(info);
    RequestInput();
}

void CScrollArea::ShowNow() {
    CWidget::ShowNow();
    RequestInput();
}

void CScrollArea::Hide() {
    CWidget::Hide();
    ReleaseInput();
}

} // namespace Velto
