/*
 * Tells the parent track when a key's time or blend mode changes, and gives the neutral value
 * behaviour that the typed keys override. A new time reaches the track by two ways: directly as a
 * value change, then through a notification that arrives in OnNotification and reports the time
 * change. The second way needs the field that RegisterMembers stores, so it works only after
 * registration. A new blend mode takes the direct way alone.
 */
#include "scene/key.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scene/track.h"

namespace Velto {
namespace {

// Held weakly, so this does not keep the field alive. Before RegisterMembers has run the pointer
// is empty, and PostValueChange then posts nothing.
std::weak_ptr<CClassField>& TimeField() {
    static std::weak_ptr<CClassField> field;
    return field;
}

} // namespace

VELTO_RTTI_CLASS(CKey, CActionKey, "CKey", 0);

bool CKey::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    std::shared_ptr<CClassField> time = info->AddField(SetFieldDescription(
        CreateFloatField("", "Time Offset", VELTO_FIELD_OFFSET(CKey, time_)),
        "Delay of the key in relation to the start of the scenario."));
    SetFieldStep(SetFieldPrecision(time, 2), 0.5f);
    TimeField() = time;
    ApplyFieldFlags(info->AddField(SetFieldDescription(
                        CreateIntField("", "Blend Mode", VELTO_FIELD_OFFSET(CKey, blendMode_)),
                        "The texture will blend with the background using the selected method.")),
                    kFieldFlag40);
    return true;
}

void CKey::SetTimeOffset(float seconds) {
    if (seconds == time_)
        return;
    time_ = seconds;
    // Before the notification, which only a field that still exists posts.
    TellTrackValueChanged();
    PostValueChange(TimeField());
}

// Any number is stored as given, and the track is told even when the mode stays the same.
void CKey::SetBlendMode(std::int32_t mode) {
    blendMode_ = mode;
    TellTrackValueChanged();
}

// The kind check makes the cast valid; a key with no parent, or one that is not a track, tells
// nobody.
void CKey::TellTrackValueChanged() const {
    const CHierarchyObject* parent = GetParentObject();
    if (parent != nullptr && parent->IsKindOf(CTrack::StaticClassInfo()))
        static_cast<const CTrack*>(parent)->OnKeyValueChanged();
}

void CKey::PostValueChange(const std::weak_ptr<CClassField>& field) {
    if (const std::shared_ptr<CClassField> shared = field.lock())
        PostNotification(shared);
}

void CKey::OnNotification(const std::shared_ptr<CClassField>& field) {
    // Whatever field changed, the track's copy of this key may be out of date.
    TellTrackValueChanged();
    // Must match the name given in RegisterMembers; if only one of them is renamed, the track no
    // longer hears that a time changed.
    if (!field || field->GetName() != "Time Offset")
        return;
    CHierarchyObject* parent = GetParentObject();
    if (parent != nullptr && parent->IsKindOf(CTrack::StaticClassInfo()))
        static_cast<CTrack*>(parent)->OnKeyTimeChanged();
}

void CKey::CaptureValue(const std::shared_ptr<IProperty>&) {}
bool CKey::TryGetString(std::string&) const { return false; }
bool CKey::TryGetVec3(vec3&) const { return false; }
bool CKey::TryGetVec2(vec2&) const { return false; }
bool CKey::TryGetColor(color&) const { return false; }
bool CKey::TryGetBool(bool&) const { return false; }
bool CKey::TryGetFloat(float&) const { return false; }
void CKey::ApplyValue(const std::shared_ptr<IProperty>&) {}

float CKey::GetFloat() const { return 0.0f; }
bool CKey::GetBool() const { return false; }

const color& CKey::GetColor() const {
    static const color white{1.0f, 1.0f, 1.0f, 1.0f};
    return white;
}

const quaternion& CKey::GetQuaternion() const {
    static const quaternion identity{0.0f, 0.0f, 0.0f, 1.0f};
    return identity;
}

const std::string& CKey::GetString() const {
    static const std::string empty;
    return empty;
}

const vec2& CKey::GetVec2() const {
    static const vec2 zero{};
    return zero;
}

const vec3& CKey::GetVec3() const {
    static const vec3 zero{};
    return zero;
}

// False even when a key is compared with itself, as the base has no value to compare.
bool CKey::IsEqualValue(const CKey&) const { return false; }
void CKey::ApplyInterpolated(const std::shared_ptr<IProperty>&, const std::vector<CKey*>&, std::uint32_t, double) {}
void CKey::ApplyBetween(const std::shared_ptr<IProperty>&, const CKey*, double) {}

} // namespace Velto
