/*
 * Implements the keyframe classes, one per value type: each registers its value as a reflected
 * field, captures it from a property and writes it back, alone or blended towards the next key.
 * Playback enters at ApplyInterpolated, which either computes a Catmull-Rom blend from up to four
 * keys or hands the successor to ApplyBetween, where the blend mode is settled. Capturing goes the
 * other way, from property to value, followed by a change notification. That notification names
 * the field stored in a global by RegisterMembers, so registration has to come first.
 */
#include "scene/typed_keys.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/typed_field.h"
#include "scene/key_values.h"

namespace Velto {
namespace {

// The value field of each class, for its change notifications.
std::weak_ptr<CClassField> g_colorField;
// Weak pointers, so these globals do not keep a field alive; they are empty until RegisterMembers
// of the class has run.
std::weak_ptr<CClassField> g_vec2Field;
std::weak_ptr<CClassField> g_vec3Field;
// Float and angle keys share the value in CKeyBaseFloat but register a field each, so their
// notifications must name different fields.
std::weak_ptr<CClassField> g_floatField;
std::weak_ptr<CClassField> g_angleField;
std::weak_ptr<CClassField> g_boolField;
std::weak_ptr<CClassField> g_quaternionField;
std::weak_ptr<CClassField> g_stringField;

constexpr const char* kTargetValueText = "Target value to be set at this keyframe.";

// A null property makes this a no-op, which spares the ApplyValue and ApplyBetween methods below a
// check of their own.
template <class T>
void Write(const std::shared_ptr<IProperty>& property, const T& value) {
    if (property)
        KeyValue<T>::Write(*property, value);
}

// The linear, step and hold modes towards the next key.
template <class T>
T CarryTowards(const T& value, const CKey& self, const CKey* next, double t) {
    // The last key has nothing to move towards and keeps its value in every mode.
    if (next == nullptr)
        return value;
    const T& nextValue = KeyValue<T>::Of(*next);
    const float fraction = static_cast<float>(t);
    switch (self.GetBlendMode()) {
    case kBlendLinear:
        return KeyValue<T>::Lerp(value, nextValue, fraction);
    case kBlendStepAtHalf:
        // Exactly half already counts as the next key. The comparison uses the narrowed float, so
        // a t of 0.49999999999 rounds to 0.5 and steps as well.
        return fraction >= 0.5f ? nextValue : value;
    // Hold ends here, and so does Catmull-Rom when ApplyBetween is called directly: with only one
    // neighbour at hand it keeps the key's own value.
    default:
        return value;
    }
}

// The Catmull-Rom branch for the last key but one and before; every other
// case is the key's ApplyBetween with its successor (none for the last key).
template <class T>
void ApplyInterpolatedOf(CKey& self, const T& value, const std::shared_ptr<IProperty>& property,
                         const std::vector<CKey*>& keys, std::uint32_t index, double t) {
    const std::size_t count = keys.size();
    // The curve needs a key to run towards, so the last key falls through to ApplyBetween even in
    // this mode.
    if (self.GetBlendMode() == kBlendCatmullRom && index + 1 < count) {
        // Returns before the neighbours are touched. Past this point the entries around index are
        // dereferenced unchecked, so keys must not hold null there.
        if (!property)
            return;
        const T& p1 = value;
        // At either end the missing outer point is replaced by the nearest inner one. With four
        // keys, index 0 uses keys 0, 0, 1, 2 and index 2 uses keys 1, 2, 3, 3; with just two keys,
        // index 0 uses 0, 0, 1, 1.
        const T& p0 = index > 0 ? KeyValue<T>::Of(*keys[index - 1]) : p1;
        const T& p2 = KeyValue<T>::Of(*keys[index + 1]);
        const T& p3 = index + 2 < count ? KeyValue<T>::Of(*keys[index + 2]) : p2;
        KeyValue<T>::Write(*property, KeyValue<T>::CatmullRom(p0, p1, p2, p3, static_cast<float>(t)));
        return;
    }
    // Leads back into the class of the key, whose ApplyBetween decides what its modes mean. A null
    // successor marks the last key.
    self.ApplyBetween(property, index + 1 < count ? keys[index + 1] : nullptr, t);
}

// Reads the property; a different value is stored and its field notified.
template <class T>
bool CaptureInto(T& value, const std::shared_ptr<IProperty>& property) {
    // Read into a temporary, so a failed read cannot disturb the stored value.
    T read{};
    // The tests must keep this order: the property is checked before it is read, and read is
    // compared only once it has been filled. An equal value also answers false, so the caller
    // posts a notification for real changes only.
    if (!property || !KeyValue<T>::Read(*property, read) || KeyValue<T>::Equal(read, value))
        return false;
    value = read;
    return true;
}

// The discrete keys never take the Catmull-Rom branch.
void ApplyDiscrete(CKey& self, const std::shared_ptr<IProperty>& property, const std::vector<CKey*>& keys,
                   std::uint32_t index, double t) {
    // Used by the bool and string keys, whose values have no in-between. In Catmull-Rom mode they
    // thus still go through their own ApplyBetween, with null as successor for the last key.
    if (property)
        self.ApplyBetween(property, index + 1 < keys.size() ? keys[index + 1] : nullptr, t);
}

std::shared_ptr<CClassField> Described(std::shared_ptr<CClassField> field, const char* text) {
    return SetFieldDescription(std::move(field), text);
}

} // namespace

VELTO_RTTI_CLASS(CKeyColor, CKey, "CKeyColor", 0);
VELTO_RTTI_CLASS(CKeyVec2, CKey, "CKeyVec2", 0);
VELTO_RTTI_CLASS(CKeyVec3, CKey, "CKeyVec3", 0);
// The common base matters to playback: SFloatKeyChildren casts key children to CKeyBaseFloat to
// read their floats, so a new kind of float key has to derive from it.
VELTO_RTTI_CLASS(CKeyBaseFloat, CKey, "CKeyBaseFloat", 0);
VELTO_RTTI_CLASS(CKeyFloat, CKeyBaseFloat, "CKeyFloat", 0);
VELTO_RTTI_CLASS(CKeyAngle, CKeyBaseFloat, "CKeyAngle", 0);
VELTO_RTTI_CLASS(CKeyBool, CKey, "CKeyBool", 0);
VELTO_RTTI_CLASS(CKeyQuaternion, CKey, "CKeyQuaternion", 0);
VELTO_RTTI_CLASS(CKeyString, CKey, "CKeyString", 0);
VELTO_RTTI_CLASS(CKeyFireAction, CKey, "CKeyFireAction", 0);

// Colour.
bool CKeyColor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    // The offset binds the field to value_, so reflection reaches the member directly. The field
    // that AddField returns is kept for PostValueChange.
    g_colorField = info->AddField(Described(CreateColorField("", "Color", VELTO_FIELD_OFFSET(CKeyColor, value_)),
                                            "Target color value to be set at this keyframe. Select the color value "
                                            "from the pallete or edit the primaries directly."));
    return true;
}
bool CKeyColor::TryGetColor(color& out) const {
    out = value_;
    return true;
}
// CaptureInto stores and this method notifies, since only the class knows its field. The vector,
// quaternion, bool and string keys follow the same pattern.
void CKeyColor::CaptureValue(const std::shared_ptr<IProperty>& property) {
    if (CaptureInto(value_, property))
        PostValueChange(g_colorField);
}
void CKeyColor::ApplyValue(const std::shared_ptr<IProperty>& property) { Write(property, value_); }
// Compares the value alone; time and blend mode play no part.
bool CKeyColor::IsEqualValue(const CKey& other) const { return KeyValue<color>::Equal(value_, other.GetColor()); }
// Passes itself along with its value: the helper handles Catmull-Rom and otherwise calls
// ApplyBetween below on this same key.
void CKeyColor::ApplyInterpolated(const std::shared_ptr<IProperty>& property, const std::vector<CKey*>& keys,
                                  std::uint32_t index, double t) {
    ApplyInterpolatedOf(*this, value_, property, keys, index, t);
}
void CKeyColor::ApplyBetween(const std::shared_ptr<IProperty>& property, const CKey* next, double t) {
    Write(property, CarryTowards(value_, *this, next, t));
}

// vec2.
bool CKeyVec2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    g_vec2Field =
        info->AddField(Described(CreateVec2Field("", "Position", VELTO_FIELD_OFFSET(CKeyVec2, value_)), kTargetValueText));
    return true;
}
bool CKeyVec2::TryGetVec2(vec2& out) const {
    out = value_;
    return true;
}
void CKeyVec2::SetValue(const vec2& value) {
    // Setting the same value again ends here, so listeners are not told of a change that did not
    // happen.
    if (KeyValue<vec2>::Equal(value, value_))
        return;
    // Stored before the notification, so a listener that reads the key sees the new value.
    value_ = value;
    PostValueChange(g_vec2Field);
}
void CKeyVec2::CaptureValue(const std::shared_ptr<IProperty>& property) {
    if (CaptureInto(value_, property))
        PostValueChange(g_vec2Field);
}
void CKeyVec2::ApplyValue(const std::shared_ptr<IProperty>& property) { Write(property, value_); }
bool CKeyVec2::IsEqualValue(const CKey& other) const { return KeyValue<vec2>::Equal(value_, other.GetVec2()); }
void CKeyVec2::ApplyInterpolated(const std::shared_ptr<IProperty>& property, const std::vector<CKey*>& keys,
                                 std::uint32_t index, double t) {
    ApplyInterpolatedOf(*this, value_, property, keys, index, t);
}
void CKeyVec2::ApplyBetween(const std::shared_ptr<IProperty>& property, const CKey* next, double t) {
    Write(property, CarryTowards(value_, *this, next, t));
}

// vec3.
bool CKeyVec3::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    g_vec3Field =
        info->AddField(Described(CreateVec3Field("", "Position", VELTO_FIELD_OFFSET(CKeyVec3, value_)), kTargetValueText));
    return true;
}
bool CKeyVec3::TryGetVec3(vec3& out) const {
    out = value_;
    return true;
}
// A null or unreadable property leaves both the value and the listeners alone.
void CKeyVec3::CaptureValue(const std::shared_ptr<IProperty>& property) {
    if (CaptureInto(value_, property))
        PostValueChange(g_vec3Field);
}
void CKeyVec3::ApplyValue(const std::shared_ptr<IProperty>& property) { Write(property, value_); }
bool CKeyVec3::IsEqualValue(const CKey& other) const { return KeyValue<vec3>::Equal(value_, other.GetVec3()); }
void CKeyVec3::ApplyInterpolated(const std::shared_ptr<IProperty>& property, const std::vector<CKey*>& keys,
                                 std::uint32_t index, double t) {
    ApplyInterpolatedOf(*this, value_, property, keys, index, t);
}
void CKeyVec3::ApplyBetween(const std::shared_ptr<IProperty>& property, const CKey* next, double t) {
    Write(property, CarryTowards(value_, *this, next, t));
}

// The float family.
bool CKeyBaseFloat::TryGetFloat(float& out) const {
    out = value_;
    return true;
}
// Stored as read: no comparison, no notification.
void CKeyBaseFloat::CaptureValue(const std::shared_ptr<IProperty>& property) {
    float read = 0.0f;
    // A failed read keeps the old value and tells nobody.
    if (property && property->GetFloat(read)) {
        value_ = read;
        // Float tracks can play from a packed copy of their key values (SPackedFloatKeys), so the
        // track has to hear of a new one. The other value types have no such step.
        TellTrackValueChanged();
    }
}
void CKeyBaseFloat::ApplyValue(const std::shared_ptr<IProperty>& property) { Write(property, value_); }
// Exact comparison without tolerance: 0.0 equals -0.0, and a NaN equals nothing, itself included.
bool CKeyBaseFloat::IsEqualValue(const CKey& other) const { return value_ == other.GetFloat(); }
void CKeyBaseFloat::ApplyInterpolated(const std::shared_ptr<IProperty>& property, const std::vector<CKey*>& keys,
                                      std::uint32_t index, double t) {
    ApplyInterpolatedOf(*this, value_, property, keys, index, t);
}
void CKeyBaseFloat::ApplyBetween(const std::shared_ptr<IProperty>& property, const CKey* next, double t) {
    Write(property, CarryTowards(value_, *this, next, t));
}

bool CKeyFloat::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    g_floatField =
        info->AddField(Described(CreateFloatField("", "Position", VELTO_FIELD_OFFSET(CKeyFloat, value_)), kTargetValueText));
    return true;
}
// Replaces the base version with one that compares first, so an unchanged value reaches neither
// the track nor the listeners.
void CKeyFloat::CaptureValue(const std::shared_ptr<IProperty>& property) {
    if (CaptureInto(value_, property)) {
        // The track is told before the listeners, so a listener that plays the track in response
        // runs after the track knows.
        TellTrackValueChanged();
        PostValueChange(g_floatField);
    }
}

bool CKeyAngle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    std::shared_ptr<CClassField> field = info->AddField(
        Described(CreateFloatField("", "Position", VELTO_FIELD_OFFSET(CKeyAngle, value_)),
                  "Target rotation in degrees to be set at this keyframe."));
    // Applied to the field after it was added, which is why it sits in a local: the settings and
    // g_angleField both need it.
    ApplyFieldFlags(SetFieldStep(SetFieldPrecision(field, 2), 1.0f), kFieldFlagAngle);
    g_angleField = field;
    return true;
}
void CKeyAngle::CaptureValue(const std::shared_ptr<IProperty>& property) {
    if (CaptureInto(value_, property)) {
        TellTrackValueChanged();
        PostValueChange(g_angleField);
    }
}

// Bool: always its own value.
bool CKeyBool::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    g_boolField = info->AddField(Described(CreateBoolField("", "State", VELTO_FIELD_OFFSET(CKeyBool, value_)),
                                           "Target state to be set at this keyframe."));
    return true;
}
bool CKeyBool::TryGetBool(bool& out) const {
    out = value_;
    return true;
}
void CKeyBool::OnCreated(bool createdWhileLoading) {
    CKey::OnCreated(createdWhileLoading);
    // Set after the base call so that hold stands, whatever mode that call left behind.
    blendMode_ = kBlendHold;
}
void CKeyBool::CaptureValue(const std::shared_ptr<IProperty>& property) {
    if (CaptureInto(value_, property))
        PostValueChange(g_boolField);
}
void CKeyBool::ApplyValue(const std::shared_ptr<IProperty>& property) { Write(property, value_); }
bool CKeyBool::IsEqualValue(const CKey& other) const { return value_ == other.GetBool(); }
void CKeyBool::ApplyInterpolated(const std::shared_ptr<IProperty>& property, const std::vector<CKey*>& keys,
                                 std::uint32_t index, double t) {
    // The successor looked up on this path has no effect, as ApplyBetween below ignores both it
    // and t.
    ApplyDiscrete(*this, property, keys, index, t);
}
// No blend mode can make a bool key show the next key's state early; the change comes when the
// next key itself becomes current.
void CKeyBool::ApplyBetween(const std::shared_ptr<IProperty>& property, const CKey*, double) {
    Write(property, value_);
}

// Quaternion: slerp for linear, squad for Catmull-Rom.
bool CKeyQuaternion::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    g_quaternionField =
        info->AddField(Described(CreateQuaternionField("", "Rotation", VELTO_FIELD_OFFSET(CKeyQuaternion, value_)),
                                 "Target rotation in degrees to be set at this keyframe."));
    return true;
}
void CKeyQuaternion::CaptureValue(const std::shared_ptr<IProperty>& property) {
    if (CaptureInto(value_, property))
        PostValueChange(g_quaternionField);
}
void CKeyQuaternion::ApplyValue(const std::shared_ptr<IProperty>& property) { Write(property, value_); }
bool CKeyQuaternion::IsEqualValue(const CKey& other) const {
    return KeyValue<quaternion>::Equal(value_, other.GetQuaternion());
}
void CKeyQuaternion::ApplyInterpolated(const std::shared_ptr<IProperty>& property, const std::vector<CKey*>& keys,
                                       std::uint32_t index, double t) {
    // Takes the same route as the vectors. What differs for rotations lies in the Lerp and
    // CatmullRom of KeyValue<quaternion>, so the path needs no special case.
    ApplyInterpolatedOf(*this, value_, property, keys, index, t);
}
void CKeyQuaternion::ApplyBetween(const std::shared_ptr<IProperty>& property, const CKey* next, double t) {
    Write(property, CarryTowards(value_, *this, next, t));
}

// String: only step at half moves on to the next key.
bool CKeyString::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    g_stringField = info->AddField(Described(CreateStringField("", "State", VELTO_FIELD_OFFSET(CKeyString, value_)),
                                             "State to be set at this keyframe."));
    return true;
}
bool CKeyString::TryGetString(std::string& out) const {
    out = value_;
    return true;
}
void CKeyString::OnCreated(bool createdWhileLoading) {
    CKey::OnCreated(createdWhileLoading);
    // New string keys hold their text; a step at half has to be chosen afterwards.
    blendMode_ = kBlendHold;
}
void CKeyString::CaptureValue(const std::shared_ptr<IProperty>& property) {
    if (CaptureInto(value_, property))
        PostValueChange(g_stringField);
}
void CKeyString::ApplyValue(const std::shared_ptr<IProperty>& property) { Write(property, value_); }
bool CKeyString::IsEqualValue(const CKey& other) const { return value_ == other.GetString(); }
void CKeyString::ApplyInterpolated(const std::shared_ptr<IProperty>& property, const std::vector<CKey*>& keys,
                                   std::uint32_t index, double t) {
    ApplyDiscrete(*this, property, keys, index, t);
}
void CKeyString::ApplyBetween(const std::shared_ptr<IProperty>& property, const CKey* next, double t) {
    // All three conditions are needed: a successor to read from, the step mode, and at least half
    // the way gone. At t = 0.5 a step key writes the next key's string, while a linear or
    // Catmull-Rom key still writes its own. As in CarryTowards, t is narrowed to float first, so
    // both kinds of key step at the same moment.
    const bool stepped = next != nullptr && blendMode_ == kBlendStepAtHalf && static_cast<float>(t) >= 0.5f;
    Write(property, stepped ? next->GetString() : value_);
}

// Fire action: the event group its track runs.
bool CKeyFireAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    // The field has no offset because there is no value behind it. The result of AddField is not
    // kept either, since this key posts no value change.
    info->AddField(ApplyFieldFlags(CreateValuelessField("Events", "OnFire"), kFieldFlagEditorKind1));
    return true;
}

} // namespace Velto
