/*
 * Turns drags along straight tracks into slider positions and finishes the minigame when a drop
 * leaves each slider near its goal. A drag runs through DragStart, DragUpdate and DragEnd of one
 * slider; DragUpdate brings the pointer onto the track and hands the distance covered to Push on
 * the linked sliders. All sliders share one drag flag kept by the minigame, so a second slider
 * can't be picked up until the first is dropped. InitMinigame has to run before CheckSolution or
 * Solve, because it fills the weak list both work from.
 */
#include "minigames/standalone/linked_sliders_minigame.h"

#include "core/kyve_interface.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigame_element.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CLinkedSlidersMinigame, CBaseMinigame, "CLinkedSlidersMinigame", 0);
VELTO_RTTI_CLASS(CLinkedSlider, CPanel, "CLinkedSlider", 0);

namespace {

float SliderDistance(const vec2& a, const vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }
float SquaredDistance(const vec2& a, const vec2& b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

bool IsSliderEditor(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

std::shared_ptr<ICursor> SliderCursor() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

void CollectSliders(const CHierarchyObject& object, std::vector<std::weak_ptr<CLinkedSlider>>& out) {
    for (CHierarchyObject* child : object.GetChildren()) {
        if (child == nullptr)
            continue;
        if (std::shared_ptr<CLinkedSlider> slider = DynamicCast<CLinkedSlider>(child->GetSelf()))
            out.push_back(slider);
        CollectSliders(*child, out);
    }
}

} // namespace

// CLinkedSlider

bool CLinkedSlider::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLinkedSlider;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The new field is added before ok is looked at, so one failure turns the result false
        // without keeping later fields from being registered.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceVectorField<CLinkedSlider>("", "Linked Sliders", VELTO_FIELD_OFFSET(C, linked_)), 0);
    add(CreateReferenceVectorField<CLinkedSlider>("", "Reverse Linked Sliders", VELTO_FIELD_OFFSET(C, reverseLinked_)), 0);
    add(CreateVec2Field("", "Top Position", VELTO_FIELD_OFFSET(C, top_)), 0);
    add(CreateVec2Field("", "Bottom Position", VELTO_FIELD_OFFSET(C, bottom_)), 0);
    add(CreateFloatField("", "Correct Percentage", VELTO_FIELD_OFFSET(C, correctPercentage_)), 0);
    add(CreateFloatField("", "Start Percentage", VELTO_FIELD_OFFSET(C, startPercentage_)), 0);
    add(CreateFloatField("", "Tolerance in pixels", VELTO_FIELD_OFFSET(C, tolerance_)), 0);
    for (const char* event : {"OnCorrectPosition", "OnIncorrectPosition", "OnSliderPickedUp", "OnSliderDropped"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Cursor", VELTO_FIELD_OFFSET(C, cursor_)), kFieldFlag40);
    return ok;
}

CLinkedSlider::CLinkedSlider() = default;
CLinkedSlider::~CLinkedSlider() = default;

// The fraction is not clamped: 0 gives the top, 1 the bottom, and 1.25 a point a quarter of the
// track past the bottom. Push clamps before it calls this; Render makes use of the overshoot.
vec2 CLinkedSlider::PointAt(float fraction) const {
    return {top_.x + fraction * (bottom_.x - top_.x), top_.y + fraction * (bottom_.y - top_.y)};
}

float CLinkedSlider::GetTrackLength() const { return SliderDistance(bottom_, top_); }

// Walks up the parents to the nearest minigame and caches it weakly. When none is found the cache
// stays empty and the next call searches again.
std::shared_ptr<CLinkedSlidersMinigame> CLinkedSlider::GetMinigame() const {
    if (std::shared_ptr<CLinkedSlidersMinigame> cached = minigame_.lock())
        return cached;
    std::shared_ptr<CLinkedSlidersMinigame> found;
    for (std::shared_ptr<CHierarchyObject> up = GetParent(); up && !found; up = up->GetParent())
        found = DynamicCast<CLinkedSlidersMinigame>(up);
    minigame_ = found;
    return found;
}

bool CLinkedSlider::IsInCorrectPosition() const {
    return SliderDistance(GetPosition(), PointAt(correctPercentage_)) <= tolerance_;
}

// Compares with the last known state, so set the position first. wasCorrect_ starts false: a
// slider first placed within tolerance runs OnCorrectPosition, while one placed outside it runs
// nothing.
void CLinkedSlider::UpdatePositionState() {
    const bool correct = IsInCorrectPosition();
    if (wasCorrect_ && !correct)
        RunEventActions("OnIncorrectPosition");
    else if (!wasCorrect_ && correct)
        RunEventActions("OnCorrectPosition");
    wasCorrect_ = correct;
}

void CLinkedSlider::MoveToStart() {
    SetPosition(PointAt(startPercentage_));
    UpdatePositionState();
}

void CLinkedSlider::MoveToCorrect() {
    SetPosition(PointAt(correctPercentage_));
    UpdatePositionState();
}

// Runs on a linked slider and doesn't look at that slider's own links, so two sliders linked to
// each other can't push back and forth endlessly.
void CLinkedSlider::Push(float distance, bool towardTop) {
    const float length = GetTrackLength();
    // A track whose ends coincide has no length to divide by; the slider stays put and only its
    // state is refreshed.
    if (length > 0.0f) {
        // The distance from the top, not a projection onto the track.
        float t = SliderDistance(GetPosition(), top_) / length;
        // On a track of length 200, a slider 50 from the top pushed 30 toward the bottom goes from
        // 0.25 to 0.4. A push past an end stops there and the rest of the distance is dropped.
        t = towardTop ? std::max(t - distance / length, 0.0f) : std::min(t + distance / length, 1.0f);
        SetPosition(PointAt(t));
    }
    UpdatePositionState();
}

void CLinkedSlider::MoveTowardTop(float distance) { Push(distance, true); }
void CLinkedSlider::MoveTowardBottom(float distance) { Push(distance, false); }

void CLinkedSlider::GetExpectedGestures(std::set<std::int32_t>& kinds) const { kinds.insert(kGestureDrag); }

void CLinkedSlider::DragStart(SDragGestureEventInfo& info) {
    info.renderGroup = kDragRenderGroup;
    const std::shared_ptr<CLinkedSlidersMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsDragAllowed() || !minigame->IsActive())
        return;
    // Held for the whole drag and given back in DragEnd. dragging_ marks this slider as the
    // holder, so a DragEnd on a slider whose start was refused leaves the flag alone.
    minigame->SetDragAllowed(false);
    originAdjusted_ = false;
    dragging_ = true;
    dragOrigin_ = info.position;
    RunEventActions("OnSliderPickedUp");
}

void CLinkedSlider::DragUpdate(SDragGestureEventInfo& info) {
    const std::shared_ptr<CLinkedSlidersMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsActive() || !dragging_)
        return;
    // The first update turns dragOrigin_ from a position into an offset. With a start at x 100 and
    // a first update at 130 the offset is -30, so that update still asks for 100 and a later one
    // at 150 asks for 120.
    if (!originAdjusted_) {
        dragOrigin_ = {dragOrigin_.x - info.position.x, dragOrigin_.y - info.position.y};
        originAdjusted_ = true;
    }
    const vec2 wanted = WorldToParent({dragOrigin_.x + info.position.x, dragOrigin_.y + info.position.y}, false);
    const vec2 p = ClosestPointOnSegment(wanted, top_, bottom_);
    // Must be read ahead of SetPosition, since both the distance and the direction come from it.
    // Links are pushed by what this slider covered on its track, not by the pointer's travel.
    const vec2 before = GetPosition();
    const float distance = SliderDistance(p, before);
    SetPosition(p);
    // Squared distances compare the same way as plain ones, so no root is needed. Without movement
    // this is false and the links are pushed by zero.
    const bool towardTop = SquaredDistance(before, top_) > SquaredDistance(p, top_);
    for (const reference_ptr<CLinkedSlider>& entry : linked_)
        if (const std::shared_ptr<CLinkedSlider> other = entry.Lock())
            other->Push(distance, towardTop);
    for (const reference_ptr<CLinkedSlider>& entry : reverseLinked_)
        if (const std::shared_ptr<CLinkedSlider> other = entry.Lock())
            other->Push(distance, !towardTop);
    UpdatePositionState();
}

void CLinkedSlider::DragEnd(SDragGestureEventInfo&) {
    const std::shared_ptr<CLinkedSlidersMinigame> minigame = GetMinigame();
    if (!minigame || !dragging_)
        return;
    // The hold ends whatever the state: a drop while the minigame was deactivated must not
    // keep every slider locked for the rest of its life.
    minigame->SetDragAllowed(true);
    dragging_ = false;
    if (!minigame->IsActive())
        return;
    // The check comes before the drop event, so on a winning drop Finish is called before
    // OnSliderDropped runs.
    minigame->CheckSolution();
    RunEventActions("OnSliderDropped");
}

void CLinkedSlider::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

void CLinkedSlider::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    if (IsNoInput() || cursor_ == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = SliderCursor())
        cursor->SetCursor(kCursorLayer, GetCursorTypeName(cursor_));
}

void CLinkedSlider::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    // There is no IsNoInput test as in MouseEnter: a slider that stopped taking input under the
    // pointer must still clear its cursor layer.
    if (cursor_ == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = SliderCursor())
        cursor->SetCursor(kCursorLayer, "");
}

void CLinkedSlider::Render() {
    CPanel::Render();
    if (!IsSliderEditor(*this))
        return;
    IKyve* core = GetMinigamesCore();
    const std::shared_ptr<IGfxRenderer> renderer = core != nullptr ? core->GetRenderer() : nullptr;
    if (!renderer)
        return;
    const auto line = [&](const vec2& from, const vec2& to, const color& colour) {
        renderer->AddDebugLine(ParentToWorld(from, false), ParentToWorld(to, false), colour);
    };
    const auto cross = [&](const vec2& at, const color& colour) {
        line({at.x + kCrossSize, at.y + kCrossSize}, {at.x - kCrossSize, at.y - kCrossSize}, colour);
        line({at.x + kCrossSize, at.y - kCrossSize}, {at.x - kCrossSize, at.y + kCrossSize}, colour);
    };
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    cross(top_, green);
    cross(bottom_, green);
    const vec2 correct = PointAt(correctPercentage_);
    cross(correct, blue);
    cross(PointAt(startPercentage_), color{1.0f, 0.0f, 0.0f, 1.0f});
    const float length = GetTrackLength();
    if (length > 0.0f) {
        // tolerance_ is a length, so it is divided by the track length to get a fraction: 50 on a
        // track of 200 is 0.25 to either side of the correct point. The marks may run past the
        // ends of the track.
        line(PointAt(correctPercentage_ + tolerance_ / length), correct, blue);
        line(PointAt(correctPercentage_ - tolerance_ / length), correct, blue);
    }
}

// CLinkedSlidersMinigame

bool CLinkedSlidersMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLinkedSlidersMinigame;
    CClassTypeInfo::BeginGroup("");
    bool ok = ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "loadedfromsave", VELTO_FIELD_OFFSET(C, loadedFromSave_))),
                              kFieldFlagReported) != nullptr;
    ok = classInfo->AddFunction(MakeFunctionDef("ResetSliders", &C::ResetSliders)) != nullptr && ok;
    return ok;
}

CLinkedSlidersMinigame::CLinkedSlidersMinigame() = default;
CLinkedSlidersMinigame::~CLinkedSlidersMinigame() = default;

// Returns a separate list of strong pointers, so the sliders stay alive and a caller's loop stays
// valid while the events it sets off run.
std::vector<std::shared_ptr<CLinkedSlider>> CLinkedSlidersMinigame::GetSliders() const {
    std::vector<std::shared_ptr<CLinkedSlider>> alive;
    for (const std::weak_ptr<CLinkedSlider>& entry : sliders_)
        if (std::shared_ptr<CLinkedSlider> slider = entry.lock())
            alive.push_back(std::move(slider));
    return alive;
}

void CLinkedSlidersMinigame::InitMinigame() {
    sliders_.clear();
    CollectSliders(*this, sliders_);
    // Start positions are applied once. After that, or when the flag is already set, the sliders
    // keep the positions they have.
    if (loadedFromSave_)
        return;
    for (const std::shared_ptr<CLinkedSlider>& slider : GetSliders())
        slider->MoveToStart();
    loadedFromSave_ = true;
}

void CLinkedSlidersMinigame::ResetSliders() {
    if (!IsActive())
        return;
    for (const std::shared_ptr<CLinkedSlider>& slider : GetSliders())
        slider->MoveToStart();
}

void CLinkedSlidersMinigame::CheckSolution() {
    const std::vector<std::shared_ptr<CLinkedSlider>> sliders = GetSliders();
    // An empty board would pass the loop below without a single test, so it is turned away here.
    if (sliders.empty())
        return;
    for (const std::shared_ptr<CLinkedSlider>& slider : sliders)
        if (!slider->IsInCorrectPosition())
            return;
    Finish();
}

void CLinkedSlidersMinigame::Solve() {
    // Positions are set directly and not through Push, so placing one slider can't shift a linked
    // one that is already on its point.
    for (const std::shared_ptr<CLinkedSlider>& slider : GetSliders())
        slider->MoveToCorrect();
    Finish();
}

void CLinkedSlidersMinigame::Destroy() {
    sliders_.clear();
    CBaseMinigame::Destroy();
}

} // namespace Velto
