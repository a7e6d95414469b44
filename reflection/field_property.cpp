/*
 * Gives an editor or a script a view of one field in one object, to read, change and compare its
 * value without knowing the object's class. A view holds object and field weakly; an operation on
 * the value first locks both into a Target, works on the object's storage through the field, and
 * after a successful change sends a notice. Single values travel through variants, which convert
 * between types, while vector fields are edited element by element through the field's own
 * functions. When the object or field is gone, reads answer a fallback and changes answer false.
 * CreateFieldProperty picks the kind of view that fits the field.
 */
#include "reflection/field_property.h"

#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/hierarchy_hook.h"
#include "reflection/reference_ptr.h"
#include "reflection/rtti_class.h"
#include "reflection/type_info.h"
#include "reflection/variant.h"

namespace Velto {
namespace {

// 180 / 3.14, as the editor has always shown angles.
constexpr float kDegreesPerRadianShown = 57.32484f;

// Reflected objects start at their CRttiClass part (one chain of bases).
void* StartOf(const CRttiClass& object) { return const_cast<CRttiClass*>(&object); }

} // namespace

// Only weak links are kept, so an open view does not keep its object alive.
cFieldPropertyBase::cFieldPropertyBase(const CRttiClass& object, const std::shared_ptr<CClassField>& field)
    : object_(object.LockSelf()), field_(field) {}

// The returned Target owns both object and field, so neither can be freed while the caller still
// holds it. Its start address is set only when both locks succeeded, and callers test the Target
// before using it.
cFieldPropertyBase::Target cFieldPropertyBase::Lock() const {
    Target target;
    target.object = object_.lock();
    target.field = field_.lock();
    if (target.object && target.field)
        target.start = StartOf(*target.object);
    return target;
}

// Does nothing for an empty Target, which lets NotifyChanged pass on whatever Lock returned.
void cFieldPropertyBase::Notify(const Target& target) const {
    if (target)
        NotifyFieldChanged(*target.object, target.field);
}

// Dereferences the object unchecked, so the Target must have been tested first. The tag goes along
// when a GUID is stored in a reference.
std::uint32_t cFieldPropertyBase::TagOf(const Target& target) { return GuidTagOf(*target.object); }

std::shared_ptr<CRttiClass> cFieldPropertyBase::GetObject() const { return object_.lock(); }

std::string cFieldPropertyBase::GetName() const {
    const auto field = field_.lock();
    return field ? field->GetName() : std::string();
}

std::int32_t cFieldPropertyBase::GetEditorKind() const {
    const auto field = field_.lock();
    // The fallback is kind 1 here, not 0 as for the flags and the value kind.
    return field ? field->GetEditorKind() : 1;
}

std::string cFieldPropertyBase::GetThirdText() const {
    const auto field = field_.lock();
    return field ? field->GetEditorGroup() : std::string();
}

std::string cFieldPropertyBase::GetGroup() const {
    const auto field = field_.lock();
    return field ? field->GetGroupPrefix() : std::string();
}

std::string cFieldPropertyBase::GetObjectClassName() const {
    const auto object = object_.lock();
    return object ? object->GetClassName() : std::string();
}

std::string cFieldPropertyBase::GetDescription() const {
    const auto field = field_.lock();
    return field ? field->GetDescription() : std::string();
}

std::string cFieldPropertyBase::GetQualifiedName() const {
    const auto field = field_.lock();
    return field ? field->GetQualifiedName() : std::string();
}

bool cFieldPropertyBase::SetStringFromChars(const char* value) {
    // Null is refused before the conversion, because building a std::string from a null pointer is
    // undefined.
    return value != nullptr && SetString(std::string(value));
}

// The kind is tested as well as the flag, so the same bit on a field that holds no string answers
// false. The two queries below work the same way.
bool cFieldPropertyBase::IsStringWithFlag4() const {
    return GetValueKind() == kValueString && HasFlags(kFieldFlagFileName);
}

bool cFieldPropertyBase::IsStringWithFlag16() const {
    return GetValueKind() == kValueString && HasFlags(kFieldFlagStringEditor13);
}

bool cFieldPropertyBase::IsStringWithFlag8() const {
    return GetValueKind() == kValueString && HasFlags(kFieldFlagStringEditor14);
}

// One shared bit is enough; a mask of several bits does not ask for all of them.
bool cFieldPropertyBase::HasFlags(std::uint32_t mask) const { return (GetFlags() & mask) != 0; }

bool cFieldPropertyBase::IsVector() const {
    const auto field = field_.lock();
    // Being a vector is a qualifier on the value type and not a value kind. For a vector field the
    // value kind tells what the elements are, which is what the element functions below compare
    // against.
    return field && (field->GetValueTypeRef().qualifiers & kQualifierVector) != 0;
}

std::uint32_t cFieldPropertyBase::GetFlags() const {
    const auto field = field_.lock();
    return field ? field->GetFlags() : 0;
}

std::int32_t cFieldPropertyBase::GetValueKind() const {
    const auto field = field_.lock();
    return field ? field->GetValueKind() : 0;
}

std::shared_ptr<CClassField> cFieldPropertyBase::GetField() const { return field_.lock(); }

void cFieldPropertyBase::NotifyChanged() { Notify(Lock()); }

// The success flag of GetInt is dropped, so a read that writes nothing gives the starting 0, which
// looks the same as a stored 0. Callers that must tell them apart use GetInt itself. The float,
// double and bool versions follow the same pattern.
std::int32_t cFieldPropertyBase::GetIntValue() const {
    std::int32_t value = 0;
    GetInt(value);
    return value;
}

float cFieldPropertyBase::GetFloatValue() const {
    float value = 0.0f;
    GetFloat(value);
    return value;
}

double cFieldPropertyBase::GetDoubleValue() const {
    double value = 0.0;
    GetDouble(value);
    return value;
}

bool cFieldPropertyBase::GetBoolValue() const {
    bool value = false;
    GetBool(value);
    return value;
}

// The result points at one buffer shared by all views on the thread. A second call overwrites it,
// so comparing the GUIDs of two views through two kept pointers compares the buffer with itself;
// copy the first value before asking for the next.
const KYVE_GUID* cFieldPropertyBase::GetGuidValue() const {
    // Per thread: background loads use views on their own objects.
    thread_local KYVE_GUID buffer;
    // Cleared first, so that a failed read does not hand out the GUID left by an earlier call.
    buffer = KYVE_GUID{};
    GetGuid(buffer);
    return &buffer;
}

vec2 cFieldPropertyBase::GetVec2Value() const {
    vec2 value;
    GetVec2(value);
    return value;
}

vec3 cFieldPropertyBase::GetVec3Value() const {
    vec3 value;
    GetVec3(value);
    return value;
}

// The pointer comes back as it was given even when the read failed, so a non-null result is no
// sign of success.
quaternion* cFieldPropertyBase::GetQuaternionValue(quaternion* out) const {
    if (out != nullptr)
        GetQuaternion(*out);
    return out;
}

color cFieldPropertyBase::GetColorValue() const {
    color value;
    GetColor(value);
    return value;
}

bool cFieldPropertyBase::HasFirstFlag() const { return HasFlags(kFieldFlagReported); }

std::uint8_t cFieldPropertyBase::GetPrecision() const {
    const auto field = field_.lock();
    return field ? field->GetPrecision() : 0;
}

float cFieldPropertyBase::GetStep() const {
    const auto field = field_.lock();
    // Falls back to 1, while the precision above falls back to 0.
    return field ? field->GetStep() : 1.0f;
}

// An angle is shown as the stored number times this scale: 1 radian appears as about 57.325, and
// 3.14159 as about 180.09. Other fields are shown unscaled.
float cFieldPropertyBase::GetDisplayScale() const { return HasFlags(kFieldFlagAngle) ? kDegreesPerRadianShown : 1.0f; }

std::string cFieldPropertyBase::GetSecondText() const {
    const auto field = field_.lock();
    return field ? field->GetSecondText() : std::string();
}

bool cFieldPropertyBase::IsDefault() const {
    const Target target = Lock();
    // A view whose object is gone answers false, so false does not prove that a value was changed.
    return target && target.field->IsDefault(target.start);
}

std::string cFieldPropertyBase::GetFourthText() const {
    const Target target = Lock();
    return target ? target.field->GetFourthText() : std::string();
}

// Accepts the referenced class itself and those derived from it. A field that is not a reference
// has no referenced type, and so accepts nothing.
bool cFieldPropertyBase::AcceptsType(const std::shared_ptr<CTypeInfo>& type) const {
    const std::shared_ptr<CTypeInfo> referenced = GetReferencedType();
    return type && referenced && type->IsKindOf(referenced.get());
}

std::shared_ptr<CTypeInfo> cFieldPropertyBase::GetReferencedType() const {
    const auto field = field_.lock();
    if (!field || field->GetValueKind() != kValueObjectReference)
        return nullptr;
    return field->GetValueType();
}

bool cFieldPropertyBase::GetTextInto(std::string& out) const {
    const Target target = Lock();
    return target && target.field->ToString(target.start, out);
}

// Looks at the object alone, not the field. The answer can be out of date at once if another
// thread drops the object, which is why the value functions lock for themselves instead of relying
// on it.
bool cFieldPropertyBase::IsValid() const { return !object_.expired(); }

bool cFieldPropertyBase::Equals(const std::shared_ptr<IProperty>& other) const {
    const auto otherView = std::dynamic_pointer_cast<cFieldPropertyBase>(other);
    // Another implementation of IProperty is never equal, since it has no Target to compare.
    if (!otherView)
        return false;
    const Target mine = Lock();
    const Target theirs = otherView->Lock();
    // Both sides must still be alive: once its object is gone, a view is not even equal to itself.
    return mine && theirs && mine.field->Equals(mine.start, theirs.field.get(), theirs.start);
}

// Sends no change notice, unlike the setters.
bool cFieldPropertyBase::RemapReferences(const CGuidReplacer& replacer) {
    const Target target = Lock();
    return target && target.field->RemapReferences(target.start, replacer);
}

// The field is dereferenced here, so it must not be null; CreateFieldProperty checks that before
// it builds a view. The variant is made once and serves later reads, so it shows the object's
// present value rather than the one at construction.
cFieldProperty::cFieldProperty(const CRttiClass& object, const std::shared_ptr<CClassField>& field)
    : cFieldPropertyBase(object, field), variant_(field->CreateVariant(StartOf(object))) {}

// The variant refers to the object's storage: it is read only while the object lives.
template <class Read>
bool cFieldProperty::ReadThroughVariant(Read read) const {
    // The Target stays in scope during the read, which keeps the storage behind the variant in
    // place until the value has been taken.
    const Target target = Lock();
    return target && variant_ && read(*variant_);
}

// The variant does the conversion and reports whether it was possible. If the object is gone, the
// variant is not asked and the caller's out keeps its old content. The other getters differ only
// in the type they ask for.
bool cFieldProperty::GetColor(color& out) const {
    return ReadThroughVariant([&](const IVariant& v) { return v.GetAsColor(out); });
}
bool cFieldProperty::GetQuaternion(quaternion& out) const {
    return ReadThroughVariant([&](const IVariant& v) { return v.GetAsQuaternion(out); });
}
bool cFieldProperty::GetVec3(vec3& out) const {
    return ReadThroughVariant([&](const IVariant& v) { return v.GetAsVec3(out); });
}
bool cFieldProperty::GetVec2(vec2& out) const {
    return ReadThroughVariant([&](const IVariant& v) { return v.GetAsVec2(out); });
}
bool cFieldProperty::GetGuid(KYVE_GUID& out) const {
    return ReadThroughVariant([&](const IVariant& v) { return v.GetAsGuid(out); });
}
bool cFieldProperty::GetString(std::string& out) const {
    return ReadThroughVariant([&](const IVariant& v) { return v.GetAsString(out); });
}
bool cFieldProperty::GetDouble(double& out) const {
    return ReadThroughVariant([&](const IVariant& v) { return v.GetAsDouble(out); });
}
bool cFieldProperty::GetFloat(float& out) const {
    return ReadThroughVariant([&](const IVariant& v) { return v.GetAsFloat(out); });
}
bool cFieldProperty::GetUInt(std::uint32_t& out) const {
    return ReadThroughVariant([&](const IVariant& v) { return v.GetAsUInt(out); });
}
bool cFieldProperty::GetInt(std::int32_t& out) const {
    return ReadThroughVariant([&](const IVariant& v) { return v.GetAsInt(out); });
}
bool cFieldProperty::GetBool(bool& out) const {
    return ReadThroughVariant([&](const IVariant& v) { return v.GetAsBool(out); });
}

// Each setter wraps the address of its parameter in a temporary variant. Both last until
// SetFromVariant has returned, and no longer. Converting to the field's own type is left to the
// field, so SetInt can be tried on a field of another kind and answers false if the field refuses.
bool cFieldProperty::SetColor(const color& value) { return SetFromVariant(CVariantImpl<color>(&value)); }
bool cFieldProperty::SetQuaternion(const quaternion& value) { return SetFromVariant(CVariantImpl<quaternion>(&value)); }
bool cFieldProperty::SetVec3(const vec3& value) { return SetFromVariant(CVariantImpl<vec3>(&value)); }
bool cFieldProperty::SetVec2(const vec2& value) { return SetFromVariant(CVariantImpl<vec2>(&value)); }
bool cFieldProperty::SetGuid(const KYVE_GUID& value) { return SetFromVariant(CVariantImpl<KYVE_GUID>(&value)); }
bool cFieldProperty::SetString(const std::string& value) { return SetFromVariant(CVariantImpl<std::string>(&value)); }
bool cFieldProperty::SetDouble(double value) { return SetFromVariant(CVariantImpl<double>(&value)); }
bool cFieldProperty::SetFloat(float value) { return SetFromVariant(CVariantImpl<float>(&value)); }
bool cFieldProperty::SetUInt(std::uint32_t value) { return SetFromVariant(CVariantImpl<std::uint32_t>(&value)); }
bool cFieldProperty::SetInt(std::int32_t value) { return SetFromVariant(CVariantImpl<std::int32_t>(&value)); }
bool cFieldProperty::SetBool(bool value) { return SetFromVariant(CVariantImpl<bool>(&value)); }

bool cFieldProperty::SetVariant(const std::shared_ptr<IVariant>& variant) {
    return variant && SetFromVariant(*variant);
}

bool cFieldProperty::SetFromVariant(const IVariant& variant) {
    const Target target = Lock();
    if (!target)
        return false;
    // Setting the value already held counts as success but writes nothing and sends no notice. On
    // a field holding 5, SetInt(5) ends here, while SetInt(6) goes on to write and notify.
    if (target.field->EqualsVariant(target.start, variant))
        return true;
    // Only a reference takes the hierarchy's GUID word: plain values written every frame by
    // tracks and fades skip asking for it.
    const std::int32_t kind = target.field->GetValueKind();
    // These ranges rely on the order of the value kinds. A kind added inside one of them gets tag
    // 0, so a kind that needs the hierarchy's tag must stay outside both.
    const bool plainValue =
        (kind >= kValueBool && kind <= kValueString) || (kind >= kValueVec2 && kind <= kValueQuaternion);
    if (!target.field->SetFromVariant(target.start, variant, plainValue ? 0 : TagOf(target)))
        return false;
    // Sent after the write, so a listener that reads the field finds the new value; a refused
    // write has already returned.
    Notify(target);
    return true;
}

std::shared_ptr<IVariant> cFieldProperty::GetVariant() const {
    const Target target = Lock();
    // Hands out a clone, so the caller does not receive the variant this view reads through.
    return target && variant_ ? variant_->Clone() : nullptr;
}

bool cFieldProperty::SetText(const std::string& text) { return SetString(text); }

std::string cFieldProperty::GetText() const {
    std::string text;
    GetString(text);
    return text;
}

// Every editing function of the vector view runs through here, so the rules hold for all of them:
// one lock covers check, change and notice, and a change that answers false sends no notice. There
// is no test for equal values as in SetFromVariant, so storing an element's present value again
// still notifies if the field reports success.
template <class Change>
bool cVectorFieldProperty::Modify(Change change) {
    const Target target = Lock();
    if (!target || !change(target))
        return false;
    Notify(target);
    return true;
}

bool cVectorFieldProperty::GetElementGuid(std::size_t index, KYVE_GUID& out) const {
    const Target target = Lock();
    // The field writes through an untyped address, so the kind must be known to be a reference
    // before a reference_ptr is passed. On failure out is left alone.
    if (!target || target.field->GetValueKind() != kValueObjectReference)
        return false;
    reference_ptr<CRttiClass> element;
    if (!target.field->GetElement(target.start, index, &element))
        return false;
    out = element.GetGuid();
    return true;
}

// The caller's storage must have the type that belongs to expectedKind. The comparison stops the
// field from writing, say, a string into memory meant for an integer; the size of the storage
// itself cannot be checked.
bool cVectorFieldProperty::GetElement(std::size_t index, void* outElement, std::int32_t expectedKind) const {
    const Target target = Lock();
    return target && target.field->GetValueKind() == expectedKind &&
           target.field->GetElement(target.start, index, outElement);
}

bool cVectorFieldProperty::GetElementText(std::size_t index, std::string& out) const {
    const Target target = Lock();
    return target && target.field->ElementToString(target.start, index, out);
}

bool cVectorFieldProperty::SetElementGuid(std::size_t index, const KYVE_GUID& guid) {
    return Modify([&](const Target& target) {
        // Answering false here makes Modify return without a notice.
        if (target.field->GetValueKind() != kValueObjectReference)
            return false;
        reference_ptr<CRttiClass> element;
        // The GUID is put into a temporary reference with the tag of the object that owns the
        // vector, so the field receives an element of its own type.
        element.SetGuid(guid, TagOf(target));
        return target.field->SetElement(target.start, index, &element);
    });
}

// Same contract as GetElement, for reading: element must point at a value of the type that
// expectedKind names.
bool cVectorFieldProperty::SetElement(std::size_t index, const void* element, std::int32_t expectedKind) {
    return Modify([&](const Target& target) {
        return target.field->GetValueKind() == expectedKind && target.field->SetElement(target.start, index, element);
    });
}

bool cVectorFieldProperty::SetElementText(std::size_t index, const std::string& text) {
    // No kind is compared, because the field itself turns the text into its element type.
    return Modify([&](const Target& target) { return target.field->SetElementFromString(target.start, index, text); });
}

bool cVectorFieldProperty::InsertElementGuid(std::size_t index, const KYVE_GUID& guid) {
    return Modify([&](const Target& target) {
        if (target.field->GetValueKind() != kValueObjectReference)
            return false;
        reference_ptr<CRttiClass> element;
        element.SetGuid(guid, TagOf(target));
        return target.field->Insert(target.start, index, &element);
    });
}

bool cVectorFieldProperty::InsertElement(std::size_t index, const void* element, std::int32_t expectedKind) {
    return Modify([&](const Target& target) {
        return target.field->GetValueKind() == expectedKind && target.field->Insert(target.start, index, element);
    });
}

bool cVectorFieldProperty::InsertDefaultElement(std::size_t index) {
    // Needs no value from the caller, so it works for any element kind the field can create.
    return Modify([&](const Target& target) { return target.field->InsertDefault(target.start, index); });
}

bool cVectorFieldProperty::RemoveElementAt(std::size_t index) {
    // The index is passed on unchecked; here and in the functions below, the field's answer
    // decides whether anything changed and a notice goes out.
    return Modify([&](const Target& target) { return target.field->RemoveAt(target.start, index); });
}

bool cVectorFieldProperty::MoveElementForward(std::size_t index) {
    return Modify([&](const Target& target) { return target.field->MoveElementForward(target.start, index); });
}

bool cVectorFieldProperty::MoveElementBackward(std::size_t index) {
    return Modify([&](const Target& target) { return target.field->MoveElementBackward(target.start, index); });
}

bool cVectorFieldProperty::ResizeElements(std::size_t count) {
    return Modify([&](const Target& target) { return target.field->Resize(target.start, count); });
}

bool cVectorFieldProperty::RemoveLastElement() {
    return Modify([&](const Target& target) { return target.field->RemoveLast(target.start); });
}

bool cVectorFieldProperty::InsertElementText(std::size_t index, const std::string& text) {
    return Modify([&](const Target& target) { return target.field->InsertFromString(target.start, index, text); });
}

// Answers 0 both for an empty vector and for an object that is gone; IsValid tells whether the
// object is alive.
std::size_t cVectorFieldProperty::GetElementCount() const {
    const Target target = Lock();
    return target ? target.field->GetCount(target.start) : 0;
}

bool cVectorFieldProperty::SetText(const std::string& text) {
    // Replaces by one text for the whole field, not for one element, and hands the owner's tag
    // along for the field to use.
    return Modify([&](const Target& target) { return target.field->SetFromString(target.start, text, TagOf(target)); });
}

std::string cVectorFieldProperty::GetText() const {
    std::string text;
    const Target target = Lock();
    if (target)
        target.field->ToString(target.start, text);
    return text;
}

std::shared_ptr<IProperty> CreateFieldProperty(const CRttiClass& object, const std::shared_ptr<CClassField>& field) {
    if (!field)
        return nullptr;
    std::shared_ptr<cFieldPropertyBase> view;
    // The choice is fixed for the view's life. A vector field gets no variant, since its view
    // works on the storage through the field.
    if (field->IsVector())
        view = std::make_shared<cVectorFieldProperty>(object, field);
    else
        view = std::make_shared<cFieldProperty>(object, field);
    // The view cannot know its own shared pointer during construction, so it is given here; a view
    // built without this function has not been given one.
    view->SetSelf(view);
    return view;
}

} // namespace Velto
