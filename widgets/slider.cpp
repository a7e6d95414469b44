/*
 * Turns knob drags and track clicks into one of a fixed number of states, then glides the knob
 * there over the following updates. Loading wires the knob's four drag events to the DoDrag
 * methods, which the slider's own drag overrides call too. Drag end and clicks set currentState_
 * and previousState_ together and leave the distance to travel in remaining_, which Update uses
 * up; a difference between the two state fields instead means the state was set from outside. A
 * new drag or click is refused while IsGliding holds, and Update moves the knob only when changed_
 * is set.
 */
#include "widgets/slider.h"

#include "core/kyve_interface.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Velto {

VELTO_RTTI_CLASS(CSliderElement, CPanel, "CSliderElement", 0);
VELTO_RTTI_CLASS(CSlider, CPanel, "CSlider", 0);

namespace {

// Index i here pairs with index i of kSliderFunctions when OnLoaded connects them, and the knob's
// drag overrides pick their event by index, so both arrays must keep the same order.
constexpr const char* kKnobEvents[] = {"OnSliderDragStart", "OnSliderDragUpdate", "OnSliderDragEnd",
                                       "OnSliderDragCancel"};
constexpr const char* kSliderFunctions[] = {"DoDragStart", "DoDragUpdate", "DoDragEnd", "DoDragCancel"};
// Shared by the registration and OnNotification, which recognises the field by this name.
constexpr const char* kCurrentState = "Current state";
constexpr const char* kValueChanged = "OnSliderValueChanged";

} // namespace

// The knob.

bool CSliderElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    for (const char* name : kKnobEvents)
        classInfo->AddTrigger(CreateDragGestureTriggerDef(name));
    return true;
}

void CSliderElement::DragStart(SDragGestureEventInfo& info) { FireTriggerWithArg(kKnobEvents[0], &info); }
void CSliderElement::DragUpdate(SDragGestureEventInfo& info) { FireTriggerWithArg(kKnobEvents[1], &info); }
void CSliderElement::DragEnd(SDragGestureEventInfo& info) { FireTriggerWithArg(kKnobEvents[2], &info); }
void CSliderElement::DragCancel(SDragGestureEventInfo& info) { FireTriggerWithArg(kKnobEvents[3], &info); }

void CSliderElement::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(kGestureDrag);
    kinds.insert(kGestureTap);
}

// The slider.

bool CSlider::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSlider;
    CClassTypeInfo::BeginGroup("");
    SetFieldDescription(classInfo->AddField(CreateIntField("", kCurrentState, VELTO_FIELD_OFFSET(C, currentState_))),
                        "This property specifies the current position of the slider.");
    classInfo->AddField(CreateIntField("", "Slider type", VELTO_FIELD_OFFSET(C, sliderType_)));
    SetFieldDescription(classInfo->AddField(CreateIntField("", "States count", VELTO_FIELD_OFFSET(C, statesCount_))),
                        "This property specifies the number of states in the slider.");
    SetFieldDescription(classInfo->AddField(CreateStringField("", "Set sound", VELTO_FIELD_OFFSET(C, setSound_))),
                        "The sound to be played when the slider is set.");
    SetFieldDescription(classInfo->AddField(CreateFloatField("", "Slider radius", VELTO_FIELD_OFFSET(C, radius_))),
                        "This property specifies the radius of the slider, when moving sinuously.");
    SetFieldDescription(classInfo->AddField(CreateFloatField("", "Slider speed", VELTO_FIELD_OFFSET(C, speed_))),
                        "This property specifies the sliding speed.");
    classInfo->AddField(
        CreateReferenceField<CSliderElement>("", "Slider panel", VELTO_FIELD_OFFSET(C, sliderPanel_)));
    SetFieldThirdText(SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", kValueChanged)),
                                                    kFieldFlagEditorKind1),
                                    FindClassListProvider("CActionLogic")),
                      "Logic");
    // Registered under the names OnLoaded passes to ConnectTrigger, so the knob's events can find
    // these methods.
    classInfo->AddFunction(MakeFunctionDef(kSliderFunctions[0], &C::DoDragStart));
    classInfo->AddFunction(MakeFunctionDef(kSliderFunctions[1], &C::DoDragUpdate));
    classInfo->AddFunction(MakeFunctionDef(kSliderFunctions[2], &C::DoDragEnd));
    classInfo->AddFunction(MakeFunctionDef(kSliderFunctions[3], &C::DoDragCancel));
    return true;
}

float CSlider::GetStateFraction(std::int32_t state) const {
    if (state < 0)
        return 0.0f;
    if (state >= statesCount_)
        return 1.0f;
    // With one state the divisor would be 0, so state 0 falls through to 0. With three states, 0,
    // 1 and 2 give 0, 0.5 and 1.
    if (statesCount_ > 1)
        return static_cast<float>(state) / static_cast<float>(statesCount_ - 1);
    return 0.0f;
}

// Type 1 is half a sine wave: x is 0 at both ends and radius_ at fraction 0.5. Type 2 is a full
// wave: x reaches radius_ at 0.25 and -radius_ at 0.75. An unknown type pins the knob to the
// origin whatever the fraction.
vec2 CSlider::GetPathPoint(float fraction) const {
    const float pi = std::numbers::pi_v<float>;
    switch (sliderType_) {
    case 0: return {0.0f, fraction};
    case 1: return {std::sin(pi * fraction) * radius_, fraction};
    case 2: return {std::sin(2.0f * pi * fraction) * radius_, fraction};
    default: return {0.0f, 0.0f};
    }
}

void CSlider::PlaceKnob(float fraction) {
    const std::shared_ptr<CSliderElement> knob = sliderPanel_.Lock();
    if (!knob)
        return;
    const vec2 point = GetPathPoint(fraction);
    // Only y is scaled by the height. With height 200, radius 10 and type 1, fraction 0.5 puts the
    // knob at (10, 100).
    knob->SetPosition({point.x, point.y * GetHeight()});
}

bool CSlider::IsGliding() const { return std::fabs(remaining_) > kSettled; }

bool CSlider::TrackFraction(const vec2& worldPoint, float& outFraction) const {
    const float height = GetHeight();
    // A track without length has no fractions: its input is ignored.
    if (!(height > 0.0f))
        return false;
    // A stored place or size that is not finite can make the fraction not a number: ignored too.
    outFraction = WorldToLocal(worldPoint, true).y / height;
    // Callers clamp the result or convert it to an integer, and neither step would get rid of a
    // NaN.
    return !std::isnan(outFraction);
}

void CSlider::OnLoaded() {
    CPanel::OnLoaded();
    IKyve* core = GetEngineCore();
    // With editor listeners present the knob is neither wired nor moved.
    if (core != nullptr && core->HasEditorModeListeners())
        return;
    const std::shared_ptr<CSliderElement> knob = sliderPanel_.Lock();
    if (!knob)
        return;
    const std::shared_ptr<CRttiClass> self = LockSelf();
    for (std::size_t index = 0; index < std::size(kKnobEvents); ++index)
        knob->ConnectTrigger(kKnobEvents[index], self, kSliderFunctions[index], false);
    PlaceKnob(GetStateFraction(currentState_));
    // Keeps the loaded state from looking like an outside change at the next update.
    previousState_ = currentState_;
}

void CSlider::DoDragStart(SDragGestureEventInfo* info) {
    if (info == nullptr || IsGliding() || !(GetHeight() > 0.0f))
        return;
    const std::shared_ptr<CSliderElement> knob = sliderPanel_.Lock();
    // A drag on the slider itself arrives here as well, so the hit test makes sure it began on the
    // knob. The later steps need dragging_, which is set nowhere else.
    if (knob && knob->HitTest(info->position.x, info->position.y)) {
        dragging_ = true;
        changed_ = true;
    }
}

void CSlider::DoDragUpdate(SDragGestureEventInfo* info) {
    if (info == nullptr || IsGliding() || !dragging_)
        return;
    float fraction = 0.0f;
    if (!TrackFraction(info->position, fraction))
        return;
    PlaceKnob(std::clamp(fraction, 0.0f, 1.0f));
    // Leaves Update no distance to travel, so it does not pull the knob away from the pointer
    // during the drag.
    remaining_ = 0.0f;
}

void CSlider::DoDragEnd(SDragGestureEventInfo* info) {
    if (info == nullptr || !dragging_)
        return;
    float l = 0.0f;
    if (!TrackFraction(info->position, l)) {
        // With no usable fraction the drag still ends, but the state and the knob stay as they
        // were.
        dragging_ = false;
        return;
    }
    // A release beyond an end is put just inside it rather than on it, which leaves a short
    // distance to glide. With three states, 0.99 picks state 2 with remaining_ at -0.01, so the
    // arrival still runs the event; at exactly 1 there would be nothing left to travel.
    if (l > 1.0f)
        l = 0.99f;
    else if (l < 0.0f)
        l = 0.01f;
    const float count = static_cast<float>(statesCount_);
    float t = count * l;
    if (t == count)
        t = count - 1.0f;
    // The candidates come from count x l while the states sit at k / (count - 1): the floor
    // wins ties, so 0.7 of three states goes to the bottom one.
    const auto ceiling = static_cast<std::int32_t>(std::ceil(t));
    // With three states, l = 0.3 gives t = 0.9 and candidates 1 and 0. Their fractions 0.5 and 0
    // lie 0.2 and 0.3 away, so state 1 wins with remaining_ at -0.2.
    const auto floor = static_cast<std::int32_t>(std::floor(t));
    const float toCeiling = l - GetStateFraction(ceiling);
    const float toFloor = l - GetStateFraction(floor);
    const bool upper = std::fabs(toFloor) > std::fabs(toCeiling);
    const std::int32_t chosen = upper ? ceiling : floor;
    knobFraction_ = l;
    currentState_ = chosen;
    // Equal to currentState_, so that Update glides instead of taking its jump branch.
    previousState_ = chosen;
    remaining_ = upper ? toCeiling : toFloor;
    changed_ = true;
    dragging_ = false;
}

void CSlider::DoDragCancel(SDragGestureEventInfo* info) { DoDragEnd(info); }

void CSlider::DragStart(SDragGestureEventInfo& info) { DoDragStart(&info); }
void CSlider::DragUpdate(SDragGestureEventInfo& info) { DoDragUpdate(&info); }
void CSlider::DragEnd(SDragGestureEventInfo& info) { DoDragEnd(&info); }
void CSlider::DragCancel(SDragGestureEventInfo& info) { DoDragCancel(&info); }

void CSlider::MouseClick(std::int32_t, const vec2& position) {
    if (IsGliding())
        return;
    float fraction = 0.0f;
    if (!TrackFraction(position, fraction))
        return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    const float count = static_cast<float>(statesCount_);
    float t = count * fraction;
    // The very bottom of the track would give t = count, one past the last state. With three
    // states, fraction 0.5 gives t = 1.5 and state 1, while 1.0 is pulled back from 3 to 2.
    if (t == count)
        t = count - 1.0f;
    // Has to be read before previousState_ is overwritten, because the glide starts from the old
    // state's place.
    const float oldFraction = GetStateFraction(previousState_);
    std::int32_t state = static_cast<std::int32_t>(std::floor(t));
    if (state == statesCount_)
        state = statesCount_ - 1;
    currentState_ = state;
    previousState_ = state;
    knobFraction_ = oldFraction;
    // From state 0 to state 2 of three this is 0 - 1 = -1, a full-length glide down. Clicking the
    // state already selected gives 0, so nothing moves and no event runs.
    remaining_ = oldFraction - GetStateFraction(state);
    changed_ = true;
}

void CSlider::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(kGestureDrag);
    kinds.insert(kGestureTap);
}

void CSlider::Update(float seconds) {
    CPanel::Update(seconds);
    if (!changed_)
        return;
    // Cleared first and set again at the end while the knob is moving, so a resting slider stops
    // after one more pass.
    changed_ = false;
    if (statesCount_ < 2)
        return;
    if (currentState_ != previousState_) {
        // Set from outside: the knob jumps, silently.
        PlaceKnob(GetStateFraction(currentState_));
        previousState_ = currentState_;
        return;
    }
    // speed_ is in track fractions per second: at 1.2 a glide over the full height takes about
    // 0.83 seconds.
    float step = seconds * speed_;
    const float distance = std::fabs(remaining_);
    // A step that reaches the state exactly arrives too, so the arrival is never lost.
    if (distance > kSettled && step >= distance) {
        // The actions may release the slider, and this method still uses its members afterwards.
        // They run before the last knob placement, but currentState_ already holds the new state.
        const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
        RunEventActions(kValueChanged);
        if (!setSound_.empty())
            PlayNamedSound(setSound_);
        // Cutting the step to the distance brings remaining_ to exactly 0. The next update then
        // takes the final else and stops, so the arrival is not reported twice.
        step = distance;
    }
    // Positive means the knob is below its target and its fraction must shrink; negative means it
    // must grow. Both values change by the same step, which keeps their difference equal to the
    // target's fraction.
    if (remaining_ > 0.0f) {
        remaining_ -= step;
        knobFraction_ -= step;
    } else if (remaining_ < 0.0f) {
        remaining_ += step;
        knobFraction_ += step;
    } else {
        return;
    }
    PlaceKnob(knobFraction_);
    changed_ = true;
}

void CSlider::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyObject2D::OnNotification(field);
    // Only flags the change; the next Update compares the two state fields and moves the knob.
    if (field && field->GetName() == kCurrentState)
        changed_ = true;
}

} // namespace Velto
