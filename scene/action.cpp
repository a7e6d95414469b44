/*
 * Drives one property of a track's target from its present value to a set one. Start finds the
 * property and raises the playing flag, Update adds the elapsed time, and ApplyAt turns that time
 * into a fraction from 0 to 1 for the Apply of the concrete action. Apply asks WritableTarget for
 * the property, records the start value on its first successful call and writes the new value. At
 * the end the flag drops and "OnFinished" fires. The RegisterMembers functions publish the fields
 * by name, and CAction's setters and OnNotification look for those same names.
 */
#include "scene/action.h"

#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "reflection/type_info.h"
#include "scene/track.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CAction, CActionKey, "CAction", 0);
VELTO_RTTI_CLASS(CActionColor, CAction, "CActionColor", 0);
VELTO_RTTI_CLASS(CActionVec2, CAction, "CActionVec2", 0);
VELTO_RTTI_CLASS(CActionVec2Sin, CActionVec2, "CActionVec2Sin", 0);
VELTO_RTTI_CLASS(CActionVec3, CAction, "CActionVec3", 0);
VELTO_RTTI_CLASS(CActionFloat, CAction, "CActionFloat", 0);
VELTO_RTTI_CLASS(CActionBool, CAction, "CActionBool", 0);
VELTO_RTTI_CLASS(CActionQuaternion, CAction, "CActionQuaternion", 0);

namespace {

// Used both to register the trigger and to fire it, so the two names cannot drift apart.
const std::string kOnFinished = "OnFinished";
// The start values and "Initialized": reported, kept out of the XML form.
constexpr std::uint32_t kStartFieldFlags = 0xC00;

// Adds the field, then applies each set of flags in turn.
bool AddField(const std::shared_ptr<CClassTypeInfo>& classInfo, std::shared_ptr<CClassField> field,
              const char* description, std::initializer_list<std::uint32_t> flagsAfter = {}) {
    std::shared_ptr<CClassField> added = classInfo->AddField(std::move(field));
    // The sets are applied one call after another, and the field returned by the last call decides
    // whether the whole addition succeeded.
    for (const std::uint32_t flags : flagsAfter)
        added = ApplyFieldFlags(added, flags);
    if (description != nullptr)
        added = SetFieldDescription(added, description);
    return added != nullptr;
}

// Gives the recorded start state two passes of flags, first the reported flag and then the set
// that keeps it out of the XML form.
bool AddStartField(const std::shared_ptr<CClassTypeInfo>& classInfo, std::shared_ptr<CClassField> field) {
    return AddField(classInfo, std::move(field), nullptr, {kFieldFlagReported, kStartFieldFlags});
}

// Declared without a body: a type needs its own specialisation below before it can be blended.
template <class T>
T Blend(const T& start, const T& target, float f);

template <>
float Blend(const float& start, const float& target, float f) {
    // At f = 0 this gives the start and at f = 1 the target itself, with no rounding left over for
    // finite values. From 10 to 20 at f = 0.25 it is 7.5 + 5 = 12.5.
    return (1.0f - f) * start + f * target;
}
template <>
vec2 Blend(const vec2& start, const vec2& target, float f) {
    return {Blend(start.x, target.x, f), Blend(start.y, target.y, f)};
}
template <>
vec3 Blend(const vec3& start, const vec3& target, float f) {
    return {Blend(start.x, target.x, f), Blend(start.y, target.y, f), Blend(start.z, target.z, f)};
}
template <>
color Blend(const color& start, const color& target, float f) {
    return {Blend(start.r, target.r, f), Blend(start.g, target.g, f), Blend(start.b, target.b, f),
            Blend(start.a, target.a, f)};
}

} // namespace

bool CAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = AddField(classInfo, CreateFloatField("", "Duration", VELTO_FIELD_OFFSET(CAction, duration_)),
                       "Duration of the action.");
    // The AddField call stands left of "&& ok" so that it runs even after an earlier failure; the
    // other way round, one failed field would keep the later ones from being registered.
    ok = AddField(classInfo, CreateFloatField("", "Time Offset", VELTO_FIELD_OFFSET(CAction, timeOffset_)),
                  "Delay of the action in relation to the start of the scenario.") &&
         ok;
    ok = AddField(classInfo, CreateFloatField("", "Playing Time", VELTO_FIELD_OFFSET(CAction, playingTime_)), nullptr,
                  {kFieldFlagReported}) &&
         ok;
    ok = AddField(classInfo, CreateFlagField("", "Playing", VELTO_FIELD_OFFSET(CAction, objectFlags_), kPlaying),
                  nullptr, {kFieldFlagReported}) &&
         ok;
    return classInfo->AddTrigger(CreateVoidTriggerDef(kOnFinished)) != nullptr && ok;
}

// Writes through the registered property instead of the member, so the name here must match the
// one in RegisterMembers. If the property is not found, nothing changes.
void CAction::SetDuration(float seconds) {
    if (const std::shared_ptr<IProperty> property = FindProperty("Duration", ""))
        property->SetFloat(seconds);
}

void CAction::SetTimeOffset(float seconds) {
    if (const std::shared_ptr<IProperty> property = FindProperty("Time Offset", ""))
        property->SetFloat(seconds);
}

// Null when the action has no parent or its parent is not a track.
std::shared_ptr<CTrack> CAction::GetTrack() const { return DynamicCast<CTrack>(GetParent()); }

bool CAction::ResolveTarget() {
    const std::shared_ptr<CTrack> track = GetTrack();
    // Replaces the earlier target even on failure, so a stale property is not kept once the track
    // or its target is gone.
    target_ = track ? track->GetTargetProperty() : nullptr;
    return target_ != nullptr;
}

bool CAction::Start() {
    // On failure the playing flag and the time stay as they were. On success nothing is applied
    // yet; the first write comes from a later Update or SetPlayingTime.
    if (!ResolveTarget())
        return false;
    SetPlayingFlag(true);
    playingTime_ = 0.0f;
    return true;
}

std::string CAction::GetTargetPropertyName() const { return target_ ? target_->GetName() : std::string(); }

// Answers true once the time has reached the end. With offset 2 and duration 4, time 1 writes
// nothing, time 3 applies (3 - 2) / 4 = 0.25, and time 6 or later applies 1. The exact 1 matters
// because a frame seldom lands on the end, and the property should still arrive at its target
// value.
bool CAction::ApplyAt(float time) {
    const float end = timeOffset_ + duration_;
    if (time >= end) {
        Apply(1.0);
        return true;
    }
    // Inside the window the duration is positive: a zero one has ended above.
    if (time >= timeOffset_)
        Apply((time - timeOffset_) / duration_);
    return false;
}

void CAction::SetPlayingTime(float time) {
    playingTime_ = time;
    // The answer of ApplyAt is ignored here: jumping to the end writes the final value but neither
    // stops the action nor fires the trigger. The next Update does that.
    if (IsPlaying())
        ApplyAt(time);
}

void CAction::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    if (!IsPlaying())
        return;
    // Counts from Start and includes the delay, since ApplyAt compares it with the time offset.
    playingTime_ += seconds;
    // A handler of "OnFinished" may delete the action.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (ApplyAt(playingTime_)) {
        // Cleared before the trigger fires, so a handler that starts the action again keeps its
        // new playing flag.
        SetPlayingFlag(false);
        FireTrigger(kOnFinished);
    }
}

void CAction::OnLoaded() {
    CActionKey::OnLoaded();
    // The target is not a registered field, so an action loaded as playing has to find it again.
    // Without one it stops quietly, with no "OnFinished".
    if (IsPlaying() && !ResolveTarget())
        SetPlayingFlag(false);
}

void CAction::OnNotification(const std::shared_ptr<CClassField>& field) {
    // A changed offset can change the place of this key among its siblings, so the track sorts
    // them again. The text must match the field name given in RegisterMembers.
    if (!field || field->GetName() != "Time Offset")
        return;
    if (const std::shared_ptr<CTrack> track = GetTrack())
        track->SortKeys();
}

// Null when the hierarchy is in editor mode, when there is no target, or when the target's kind is
// neither of the two accepted. An action outside a hierarchy may write. The pointer is borrowed
// from target_ and should not be kept past the call.
IProperty* CAction::WritableTarget(std::int32_t kind, std::int32_t otherKind) const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsEditorMode())
        return nullptr;
    if (!target_)
        return nullptr;
    const std::int32_t actual = target_->GetValueKind();
    return actual == kind || actual == otherKind ? target_.get() : nullptr;
}

bool CActionColor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = AddField(classInfo, CreateColorField("", "Color", VELTO_FIELD_OFFSET(CActionColor, targetColor)),
                       "Target color value to be set by the action. Select the color value from the pallete or edit "
                       "the primaries directly.");
    ok = AddStartField(classInfo, CreateColorField("", "Start Color", VELTO_FIELD_OFFSET(CActionColor, startColor))) &&
         ok;
    return AddStartField(classInfo, CreateBoolField("", "Initialized", VELTO_FIELD_OFFSET(CActionColor, initialized))) &&
           ok;
}

void CActionColor::Apply(double fraction) {
    IProperty* property = WritableTarget(kValueColor);
    if (property == nullptr)
        return;
    // The start is taken at the first write, not in Start, so a delayed action blends from the
    // value the property has when its window opens. A call refused by WritableTarget leaves the
    // flag unset and the start still to be taken.
    if (!initialized) {
        property->GetColor(startColor);
        initialized = true;
    }
    property->SetColor(Blend(startColor, targetColor, static_cast<float>(fraction)));
}

bool CActionVec2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = AddField(classInfo, CreateVec2Field("", "Position", VELTO_FIELD_OFFSET(CActionVec2, position)),
                       "Target position to be set by the action.");
    ok = AddField(classInfo, CreateBoolField("", "Relative Move", VELTO_FIELD_OFFSET(CActionVec2, relativeMove)),
                  "Relative translation to be set by the action.") &&
         ok;
    ok = AddStartField(classInfo,
                       CreateVec2Field("", "StartPosition", VELTO_FIELD_OFFSET(CActionVec2, startPosition))) &&
         ok;
    ok = AddStartField(classInfo, CreateBoolField("", "Initialized", VELTO_FIELD_OFFSET(CActionVec2, initialized))) &&
         ok;
    // Publishes the reset as a callable function, so it can be reached by name as well as from
    // code.
    return classInfo->AddFunction(MakeFunctionDef("ResetInitState", &CActionVec2::ResetInitState)) != nullptr && ok;
}

void CActionVec2::Apply(double fraction) {
    IProperty* property = WritableTarget(kValueVec2);
    if (property == nullptr)
        return;
    if (!initialized) {
        property->GetVec2(startPosition);
        // A relative move turns position into an absolute target by changing the field itself:
        // start (10, 5) and position (3, 0) give (13, 5). The initialized flag keeps the start
        // from being added again on the next frame.
        if (relativeMove) {
            position.x += startPosition.x;
            position.y += startPosition.y;
        }
        initialized = true;
    }
    property->SetVec2(Blend(startPosition, position, Weight(static_cast<float>(fraction))));
}

// The factor is half of pi, so the weight follows the first quarter of a sine: quick at first,
// slowing towards the end. Fraction 0.5 gives about 0.707 and fraction 1 gives about 1.
float CActionVec2Sin::Weight(float fraction) const { return std::sin(fraction * 1.5707964f); }

bool CActionVec3::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = AddField(classInfo, CreateVec3Field("", "Position", VELTO_FIELD_OFFSET(CActionVec3, position)),
                       "Target values to be set by the action.");
    ok = AddStartField(classInfo,
                       CreateVec3Field("", "StartPosition", VELTO_FIELD_OFFSET(CActionVec3, startPosition))) &&
         ok;
    return AddStartField(classInfo, CreateBoolField("", "Initialized", VELTO_FIELD_OFFSET(CActionVec3, initialized))) &&
           ok;
}

void CActionVec3::Apply(double fraction) {
    IProperty* property = WritableTarget(kValueVec3);
    if (property == nullptr)
        return;
    // As for a color, the start is recorded once; later calls must not read it again, as the
    // property then holds a blended value.
    if (!initialized) {
        property->GetVec3(startPosition);
        initialized = true;
    }
    property->SetVec3(Blend(startPosition, position, static_cast<float>(fraction)));
}

bool CActionFloat::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = AddField(classInfo, CreateFloatField("", "Position", VELTO_FIELD_OFFSET(CActionFloat, position)),
                       "Target value to be set by the action.");
    ok = AddStartField(classInfo,
                       CreateFloatField("", "StartPosition", VELTO_FIELD_OFFSET(CActionFloat, startPosition))) &&
         ok;
    return AddStartField(classInfo, CreateBoolField("", "Initialized", VELTO_FIELD_OFFSET(CActionFloat, initialized))) &&
           ok;
}

void CActionFloat::Apply(double fraction) {
    IProperty* property = WritableTarget(kValueFloat);
    if (property == nullptr)
        return;
    if (!initialized) {
        property->GetFloat(startPosition);
        initialized = true;
    }
    property->SetFloat(Blend(startPosition, position, static_cast<float>(fraction)));
}

bool CActionBool::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = AddField(classInfo, CreateBoolField("", "State", VELTO_FIELD_OFFSET(CActionBool, state)),
                       "Target state to be set by the action.");
    ok = AddStartField(classInfo, CreateBoolField("", "StartPosition", VELTO_FIELD_OFFSET(CActionBool, startState))) &&
         ok;
    return AddStartField(classInfo, CreateBoolField("", "Initialized", VELTO_FIELD_OFFSET(CActionBool, initialized))) &&
           ok;
}

void CActionBool::Apply(double fraction) {
    // An Int32 property is accepted too and is written through SetBool.
    IProperty* property = WritableTarget(kValueBool, kValueInt32);
    if (property == nullptr)
        return;
    if (!initialized) {
        property->GetBool(startState);
        initialized = true;
    }
    // A bool has no values in between, so it switches at the halfway point: with no offset and
    // duration 4, at 2 seconds. Before that nothing is written and the property keeps its value.
    if (static_cast<float>(fraction) >= 0.5f)
        property->SetBool(state);
}

bool CActionQuaternion::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok =
        AddField(classInfo, CreateQuaternionField("", "Rotation", VELTO_FIELD_OFFSET(CActionQuaternion, rotation)),
                 "Target rotation in degrees to be set by the action.");
    ok = AddStartField(classInfo, CreateQuaternionField("", "StartPosition",
                                                        VELTO_FIELD_OFFSET(CActionQuaternion, startRotation))) &&
         ok;
    return AddStartField(classInfo,
                         CreateBoolField("", "Initialized", VELTO_FIELD_OFFSET(CActionQuaternion, initialized))) &&
           ok;
}

void CActionQuaternion::Apply(double fraction) {
    IProperty* property = WritableTarget(kValueQuaternion);
    if (property == nullptr)
        return;
    if (!initialized) {
        property->GetQuaternion(startRotation);
        initialized = true;
    }
    // Slerp turns along the arc between the two rotations; blending the four components one by
    // one, as is done for vectors, would not keep a unit quaternion.
    property->SetQuaternion(quaternion::Slerp(startRotation, rotation, static_cast<float>(fraction)));
}

} // namespace Velto
