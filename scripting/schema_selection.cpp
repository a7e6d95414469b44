/*
 * Keeps a list of objects and a parallel list of field bundles in step, so that one edit reaches
 * several objects at once. The shared state is the object list, held by weak pointers, the cached
 * common class derived from it, and the bundles that fit that class. Adding an object may move the
 * common class towards the root, which drops bundles before the new object's properties join the
 * rest; removing one may move it the other way, which appends bundles. In both cases the object
 * list changes first, then the common class is settled, and the bundles follow last. Reading or
 * writing a value then goes through a bundle alone.
 */
#include "scripting/schema_selection.h"

#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_class.h"

#include <algorithm>

namespace Velto {

namespace {

// The string is a function-local static because GetClassName returns a reference, which must stay
// valid after the call. It is built on first use, so it does not depend on the order in which
// other statics are initialised.
const std::string& EmptyText() {
    static const std::string kEmpty;
    return kEmpty;
}

// One static object backs the references from GetGuid and GetZeroGuid and the pointer from
// GetGuidValue, so its address stays valid after those calls return.
const KYVE_GUID& ZeroGuid() {
    static const KYVE_GUID kZero{};
    return kZero;
}

// The fourth component is 1 instead of leaving the whole value zero: a zero-length quaternion
// describes no rotation and cannot be normalised, so callers of an empty selection get a usable
// one.
constexpr quaternion kNeutralQuaternion{0.0f, 0.0f, 0.0f, 1.0f};
constexpr color kNeutralColor{0.0f, 0.0f, 0.0f, 1.0f};

} // namespace

// Property selection.

void CPropertySelection::AddProperty(const std::shared_ptr<IProperty>& property) {
    // Lookups that find nothing can be passed straight in. Since null never enters the list, the
    // loops below dereference its entries without a check.
    if (!property)
        return;
    // Only a property that enters an empty list sets the field class; later ones leave it alone.
    // It stays set when that first property is removed, until the list has run empty and is filled
    // again. A property without a field leaves it null, which makes CSchemaSelection drop the
    // bundle when it next filters by class.
    if (properties_.empty()) {
        const std::shared_ptr<CClassField> field = property->GetField();
        fieldClass_ = field ? field->GetOwnerClass() : nullptr;
    }
    properties_.push_back(property);
}

// Objects are compared by address. A property that answers no object is dropped too, whatever
// argument was given, so even a null argument still clears out properties whose object is gone.
void CPropertySelection::RemovePropertiesOf(const CRttiClass* object) {
    std::erase_if(properties_, [object](const std::shared_ptr<IProperty>& property) {
        const std::shared_ptr<CRttiClass> owner = property ? property->GetObject() : nullptr;
        return !owner || owner.get() == object;
    });
}

// Each later property is compared with the first, not with its neighbour, and the search stops at
// the first mismatch. With the values 5, 5, 7 the second passes, the third differs and the answer
// is true.
bool CPropertySelection::ValuesDiffer() const {
    if (properties_.size() < 2)
        return false;
    // Equals belongs to cFieldPropertyBase, so the cast decides the method once for the whole
    // loop. If the first property is of another kind, the values are compared by their text
    // instead.
    const auto* first = dynamic_cast<const cFieldPropertyBase*>(properties_.front().get());
    for (std::size_t i = 1; i < properties_.size(); ++i) {
        const bool equal = first != nullptr ? first->Equals(properties_[i])
                                            : properties_.front()->GetText() == properties_[i]->GetText();
        if (!equal)
            return true;
    }
    return false;
}

// Calls the writer on each property in list order and does not stop at a failure. Each call
// overwrites the result, so with two properties answering false and then true the caller gets
// true, although the first write failed. An empty list never calls the writer and gives false.
template <class Write>
bool CPropertySelection::WriteAll(Write write) {
    bool result = false;
    for (const std::shared_ptr<IProperty>& property : properties_)
        result = write(*property);
    return result;
}

std::shared_ptr<IProperty> CPropertySelection::GetPropertyAt(std::size_t index) const {
    return index < properties_.size() ? properties_[index] : nullptr;
}

std::string CPropertySelection::GetName() const { return First() ? First()->GetName() : EmptyText(); }
// The fallback here is 2, whereas GetValueKind falls back to 0, so a caller cannot use one common
// number to detect an empty selection.
std::int32_t CPropertySelection::GetEditorKind() const { return First() ? First()->GetEditorKind() : 2; }
std::string CPropertySelection::GetThirdText() const { return First() ? First()->GetThirdText() : EmptyText(); }
std::string CPropertySelection::GetGroup() const { return First() ? First()->GetGroup() : EmptyText(); }
std::string CPropertySelection::GetObjectClassName() const {
    return First() ? First()->GetObjectClassName() : EmptyText();
}
std::string CPropertySelection::GetDescription() const { return First() ? First()->GetDescription() : EmptyText(); }
std::string CPropertySelection::GetQualifiedName() const {
    return First() ? First()->GetQualifiedName() : EmptyText();
}

// Reads: the first property's answer; empty, the neutral value and false.
#define VELTO_SELECTION_READ(Name, Type, neutral)                \
    bool CPropertySelection::Name(Type& out) const {             \
        if (const IProperty* first = First())                    \
            return first->Name(out);                             \
        out = neutral;                                           \
        return false;                                            \
    }
// A neutral value passed to this macro must not contain a bare comma: the preprocessor does not
// group by braces, so a color written out with its four numbers would be split into several
// arguments. That is why the color and the quaternion are named constants, while vec3{} can stand
// here directly.
VELTO_SELECTION_READ(GetColor, color, kNeutralColor)
VELTO_SELECTION_READ(GetQuaternion, quaternion, kNeutralQuaternion)
VELTO_SELECTION_READ(GetVec3, vec3, vec3{})
VELTO_SELECTION_READ(GetVec2, vec2, vec2{})
VELTO_SELECTION_READ(GetGuid, KYVE_GUID, ZeroGuid())
VELTO_SELECTION_READ(GetString, std::string, EmptyText())
VELTO_SELECTION_READ(GetDouble, double, 0.0)
VELTO_SELECTION_READ(GetFloat, float, 0.0f)
VELTO_SELECTION_READ(GetUInt, std::uint32_t, 0u)
VELTO_SELECTION_READ(GetInt, std::int32_t, 0)
VELTO_SELECTION_READ(GetBool, bool, false)
#undef VELTO_SELECTION_READ

bool CPropertySelection::SetColor(const color& value) {
    // The setters capture their arguments by reference, which holds because WriteAll runs the
    // lambda before it returns and does not store it.
    return WriteAll([&](IProperty& p) { return p.SetColor(value); });
}
bool CPropertySelection::SetQuaternion(const quaternion& value) {
    return WriteAll([&](IProperty& p) { return p.SetQuaternion(value); });
}
bool CPropertySelection::SetVec3(const vec3& value) {
    return WriteAll([&](IProperty& p) { return p.SetVec3(value); });
}
bool CPropertySelection::SetVec2(const vec2& value) {
    return WriteAll([&](IProperty& p) { return p.SetVec2(value); });
}
bool CPropertySelection::SetGuid(const KYVE_GUID& value) {
    return WriteAll([&](IProperty& p) { return p.SetGuid(value); });
}
bool CPropertySelection::SetString(const std::string& value) {
    return WriteAll([&](IProperty& p) { return p.SetString(value); });
}
bool CPropertySelection::SetStringFromChars(const char* value) {
    return WriteAll([&](IProperty& p) { return p.SetStringFromChars(value); });
}
bool CPropertySelection::SetDouble(double value) {
    return WriteAll([&](IProperty& p) { return p.SetDouble(value); });
}
bool CPropertySelection::SetFloat(float value) {
    return WriteAll([&](IProperty& p) { return p.SetFloat(value); });
}
bool CPropertySelection::SetUInt(std::uint32_t value) {
    return WriteAll([&](IProperty& p) { return p.SetUInt(value); });
}
bool CPropertySelection::SetInt(std::int32_t value) {
    return WriteAll([&](IProperty& p) { return p.SetInt(value); });
}
bool CPropertySelection::SetBool(bool value) {
    return WriteAll([&](IProperty& p) { return p.SetBool(value); });
}
bool CPropertySelection::SetVariant(const std::shared_ptr<IVariant>& variant) {
    // The other objects keep their old value, so ValuesDiffer can turn true after a successful
    // call, unlike after a write that reached all of them.
    return !properties_.empty() && properties_.front()->SetVariant(variant);
}

// The three element reads leave the output untouched when the selection is empty, whereas the
// plain value reads above store a neutral value first. Callers must check the result before using
// the output.
bool CPropertySelection::GetElementGuid(std::size_t index, KYVE_GUID& out) const {
    return First() != nullptr && First()->GetElementGuid(index, out);
}
bool CPropertySelection::GetElement(std::size_t index, void* outElement, std::int32_t expectedKind) const {
    return First() != nullptr && First()->GetElement(index, outElement, expectedKind);
}
bool CPropertySelection::GetElementText(std::size_t index, std::string& out) const {
    return First() != nullptr && First()->GetElementText(index, out);
}
// The same index goes to each object's own list, and those lists may differ in length. With 3
// elements in the first object and 1 in the second, index 2 exists in the first but lies past the
// end of the second, and the result returned is the second one's.
bool CPropertySelection::SetElementGuid(std::size_t index, const KYVE_GUID& guid) {
    return WriteAll([&](IProperty& p) { return p.SetElementGuid(index, guid); });
}
bool CPropertySelection::SetElement(std::size_t index, const void* element, std::int32_t expectedKind) {
    return WriteAll([&](IProperty& p) { return p.SetElement(index, element, expectedKind); });
}
bool CPropertySelection::SetElementText(std::size_t index, const std::string& text) {
    return WriteAll([&](IProperty& p) { return p.SetElementText(index, text); });
}
bool CPropertySelection::InsertElementGuid(std::size_t index, const KYVE_GUID& guid) {
    return WriteAll([&](IProperty& p) { return p.InsertElementGuid(index, guid); });
}
bool CPropertySelection::InsertElement(std::size_t index, const void* element, std::int32_t expectedKind) {
    return WriteAll([&](IProperty& p) { return p.InsertElement(index, element, expectedKind); });
}
bool CPropertySelection::InsertDefaultElement(std::size_t index) {
    return WriteAll([&](IProperty& p) { return p.InsertDefaultElement(index); });
}
bool CPropertySelection::RemoveElementAt(std::size_t index) {
    return WriteAll([&](IProperty& p) { return p.RemoveElementAt(index); });
}
bool CPropertySelection::MoveElementForward(std::size_t index) {
    return WriteAll([&](IProperty& p) { return p.MoveElementForward(index); });
}
bool CPropertySelection::MoveElementBackward(std::size_t index) {
    return WriteAll([&](IProperty& p) { return p.MoveElementBackward(index); });
}
bool CPropertySelection::ResizeElements(std::size_t count) {
    return WriteAll([&](IProperty& p) { return p.ResizeElements(count); });
}
bool CPropertySelection::RemoveLastElement() {
    return WriteAll([](IProperty& p) { return p.RemoveLastElement(); });
}

// These flag and type queries describe the first property alone; the others are not consulted.
bool CPropertySelection::IsStringWithFlag4() const { return First() != nullptr && First()->IsStringWithFlag4(); }
bool CPropertySelection::IsStringWithFlag16() const { return First() != nullptr && First()->IsStringWithFlag16(); }
bool CPropertySelection::IsStringWithFlag8() const { return First() != nullptr && First()->IsStringWithFlag8(); }
bool CPropertySelection::HasFlags(std::uint32_t mask) const { return First() != nullptr && First()->HasFlags(mask); }
bool CPropertySelection::IsVector() const { return First() != nullptr && First()->IsVector(); }
std::uint32_t CPropertySelection::GetFlags() const { return First() ? First()->GetFlags() : 0u; }
std::int32_t CPropertySelection::GetValueKind() const { return First() ? First()->GetValueKind() : 0; }
std::shared_ptr<CClassField> CPropertySelection::GetField() const { return First() ? First()->GetField() : nullptr; }
std::shared_ptr<IVariant> CPropertySelection::GetVariant() const { return First() ? First()->GetVariant() : nullptr; }

// None of the writes in this class calls this method; it only passes the notice on, in list order.
void CPropertySelection::NotifyChanged() {
    for (const std::shared_ptr<IProperty>& property : properties_)
        property->NotifyChanged();
}

std::size_t CPropertySelection::GetElementCount() const {
    // The cast turns -1 into the largest std::size_t. A caller that loops up to this count must
    // test for that value first, or an empty selection would look like an enormous list.
    return First() ? First()->GetElementCount() : static_cast<std::size_t>(-1);
}

bool CPropertySelection::SetText(const std::string& text) {
    return WriteAll([&](IProperty& p) { return p.SetText(text); });
}

std::int32_t CPropertySelection::GetIntValue() const { return First() ? First()->GetIntValue() : 0; }
float CPropertySelection::GetFloatValue() const { return First() ? First()->GetFloatValue() : 0.0f; }
double CPropertySelection::GetDoubleValue() const { return First() ? First()->GetDoubleValue() : 0.0; }
bool CPropertySelection::GetBoolValue() const { return First() != nullptr && First()->GetBoolValue(); }
std::string CPropertySelection::GetText() const { return First() ? First()->GetText() : EmptyText(); }
const KYVE_GUID* CPropertySelection::GetGuidValue() const {
    // The empty case points at the shared static value, so the caller does not own the result and
    // must not free it.
    return First() ? First()->GetGuidValue() : &ZeroGuid();
}
vec2 CPropertySelection::GetVec2Value() const { return First() ? First()->GetVec2Value() : vec2{}; }
vec3 CPropertySelection::GetVec3Value() const { return First() ? First()->GetVec3Value() : vec3{}; }

// Returns the pointer it was given in the empty case, and a null pointer is then accepted: nothing
// is stored and null comes back. With a property present, the pointer is passed on unchecked.
quaternion* CPropertySelection::GetQuaternionValue(quaternion* out) const {
    if (const IProperty* first = First())
        return first->GetQuaternionValue(out);
    if (out != nullptr)
        *out = kNeutralQuaternion;
    return out;
}

color CPropertySelection::GetColorValue() const { return First() ? First()->GetColorValue() : kNeutralColor; }

// One property with the flag is enough, and an empty list gives false. IsDefault and AcceptsType
// below take the opposite rule, where a single dissenting property decides and an empty list gives
// true.
bool CPropertySelection::HasFirstFlag() const {
    return std::any_of(properties_.begin(), properties_.end(),
                       [](const std::shared_ptr<IProperty>& property) { return property->HasFirstFlag(); });
}

std::uint8_t CPropertySelection::GetPrecision() const { return First() ? First()->GetPrecision() : 0; }
float CPropertySelection::GetStep() const { return First() ? First()->GetStep() : 0.1f; }
float CPropertySelection::GetDisplayScale() const { return First() ? First()->GetDisplayScale() : 1.0f; }
std::string CPropertySelection::GetSecondText() const { return First() ? First()->GetSecondText() : EmptyText(); }

bool CPropertySelection::IsDefault() const {
    return std::all_of(properties_.begin(), properties_.end(),
                       [](const std::shared_ptr<IProperty>& property) { return property->IsDefault(); });
}

std::string CPropertySelection::GetFourthText() const { return First() ? First()->GetFourthText() : EmptyText(); }

// All properties are asked because a write is sent to all of them; a type that suits only the
// first would be offered for objects that refuse it.
bool CPropertySelection::AcceptsType(const std::shared_ptr<CTypeInfo>& type) const {
    return std::all_of(properties_.begin(), properties_.end(),
                       [&type](const std::shared_ptr<IProperty>& property) { return property->AcceptsType(type); });
}

std::shared_ptr<CTypeInfo> CPropertySelection::GetReferencedType() const {
    return First() ? First()->GetReferencedType() : nullptr;
}

// Schema selection.

std::shared_ptr<CSchemaSelection> CSchemaSelection::Create() {
    // The constructor is private, so std::make_shared cannot reach it and the object is created
    // with new.
    std::shared_ptr<CSchemaSelection> selection(new CSchemaSelection());
    // The object refers to itself by a weak pointer; a shared one would form a cycle and the
    // selection would never be destroyed.
    selection->self_ = selection;
    return selection;
}

// All selections answer the same value, so it cannot be used to tell two of them apart.
const KYVE_GUID& CSchemaSelection::GetGuid() const { return ZeroGuid(); }
const KYVE_GUID& CSchemaSelection::GetZeroGuid() const { return ZeroGuid(); }

std::shared_ptr<IProperty> CSchemaSelection::GetProperty(std::size_t index) const {
    return GetPropertySelection(index);
}

std::shared_ptr<CPropertySelection> CSchemaSelection::GetPropertySelection(std::size_t index) const {
    return index < properties_.size() ? properties_[index] : nullptr;
}

// Name and group must both match, as the same name may occur in more than one group. Both come
// from the bundle's first property, and the earliest match in list order wins.
std::shared_ptr<IProperty> CSchemaSelection::FindProperty(const std::string& name, const std::string& group) const {
    for (const auto& property : properties_)
        if (property->GetName() == name && property->GetGroup() == group)
            return property;
    return nullptr;
}

// Takes the shallowest class among the live objects and climbs towards the root until all of them
// derive from it. The result is a reference to the cached member, so it changes under a caller
// that goes on to reset the cache; AddObject and RemoveObject take copies for that reason.
const std::shared_ptr<CClassTypeInfo>& CSchemaSelection::CommonClass() const {
    // A null cache means both "not computed" and "no common class", so when the objects share
    // nothing the search runs again on each call.
    if (commonClass_)
        return commonClass_;
    // The locked pointers keep the objects alive through both loops, so the candidate is checked
    // against the same set it was chosen from.
    std::vector<std::shared_ptr<CRttiClass>> live;
    for (const auto& each : objects_)
        if (std::shared_ptr<CRttiClass> object = each.lock())
            live.push_back(std::move(object));
    std::shared_ptr<CClassTypeInfo> candidate;
    // A starting value meant to exceed real depths; a class at or beyond it would never be picked.
    std::int32_t depth = 999999;
    for (const auto& object : live) {
        const std::shared_ptr<CClassTypeInfo>& classInfo = object->GetClassTypeInfo();
        // A shared base cannot lie deeper than the shallowest object's class, so the climb can
        // start there without missing a deeper match. On equal depths the earlier object's class
        // stays.
        if (classInfo && classInfo->GetDepth() < depth) {
            depth = classInfo->GetDepth();
            candidate = classInfo;
        }
    }
    // On a mismatch the candidate moves to its base and the check starts over from the first
    // object. Take classes B and C, both derived from A, at equal depth: B is the candidate, the C
    // object fails, A replaces it and both objects pass. Climbing past the root leaves a null
    // candidate, which ends the loop.
    for (std::size_t i = 0; candidate && i < live.size();) {
        if (live[i]->IsKindOf(candidate.get())) {
            ++i;
            continue;
        }
        candidate = candidate->GetBaseClass();
        i = 0;
    }
    commonClass_ = candidate;
    return commonClass_;
}

const std::string& CSchemaSelection::GetClassName() const {
    const std::shared_ptr<CClassTypeInfo>& common = CommonClass();
    return common ? common->GetName() : EmptyText();
}

const std::shared_ptr<CClassTypeInfo>& CSchemaSelection::GetClassTypeInfo() const { return CommonClass(); }

bool CSchemaSelection::IsKindOf(const CClassTypeInfo* classInfo) const {
    const std::shared_ptr<CClassTypeInfo>& common = CommonClass();
    return common && common->IsKindOf(classInfo);
}

// Function and trigger definition queries go to the common class, so the answers apply to all live
// objects it was computed from. An index is only good until that class changes.
std::size_t CSchemaSelection::GetFunctionCount() const {
    const std::shared_ptr<CClassTypeInfo>& common = CommonClass();
    return common ? common->GetFunctionCount() : 0;
}

std::shared_ptr<CFunctionDef> CSchemaSelection::GetFunction(std::size_t index) const {
    const std::shared_ptr<CClassTypeInfo>& common = CommonClass();
    return common ? common->GetFunction(index) : nullptr;
}

std::shared_ptr<CFunctionDef> CSchemaSelection::FindFunction(const std::string& name) const {
    const std::shared_ptr<CClassTypeInfo>& common = CommonClass();
    return common ? common->FindFunction(name, nullptr) : nullptr;
}

std::shared_ptr<CFunctionDef> CSchemaSelection::FindFunctionOfType(const std::string& name,
                                                                   const CFunctionType* type) const {
    const std::shared_ptr<CClassTypeInfo>& common = CommonClass();
    return common ? common->FindFunction(name, type) : nullptr;
}

std::size_t CSchemaSelection::GetTriggerDefCount() const {
    const std::shared_ptr<CClassTypeInfo>& common = CommonClass();
    return common ? common->GetTriggerCount() : 0;
}

std::shared_ptr<CTriggerDef> CSchemaSelection::GetTriggerDef(std::size_t index) const {
    const std::shared_ptr<CClassTypeInfo>& common = CommonClass();
    return common ? common->GetTriggerDef(index) : nullptr;
}

// Dropping dead entries shifts the indices used by GetObject and can lower GetObjectCount. The
// cached class and the bundles are not touched here. The result can be null, which the callers
// below turn into false without touching their list of names.
std::shared_ptr<CRttiClass> CSchemaSelection::FirstLiveObject() {
    std::erase_if(objects_, [](const std::weak_ptr<CRttiClass>& each) { return each.expired(); });
    return objects_.empty() ? nullptr : objects_.front().lock();
}

bool CSchemaSelection::ListFunctionsOfType(const CFunctionType* type, std::vector<std::string>& names) {
    const std::shared_ptr<CRttiClass> first = FirstLiveObject();
    return first && first->ListFunctionsOfType(type, names);
}

bool CSchemaSelection::ListFunctionsForTriggerDef(const std::shared_ptr<CTriggerDef>& definition,
                                                  std::vector<std::string>& names) {
    const std::shared_ptr<CRttiClass> first = FirstLiveObject();
    return first && first->ListFunctionsForTriggerDef(definition, names);
}

bool CSchemaSelection::ListFunctionsForTrigger(const std::shared_ptr<CTrigger>& trigger,
                                               std::vector<std::string>& names) {
    const std::shared_ptr<CRttiClass> first = FirstLiveObject();
    return first && first->ListFunctionsForTrigger(trigger, names);
}

bool CSchemaSelection::ListTriggersForFunction(const std::shared_ptr<CFunctionDef>& definition,
                                               std::vector<std::string>& names) {
    const std::shared_ptr<CRttiClass> first = FirstLiveObject();
    return first && first->ListTriggersForFunction(definition, names);
}

// Dead entries still count in GetObjectCount until something prunes them, so a null result does
// not mean that the end was reached.
std::shared_ptr<CRttiClass> CSchemaSelection::GetObject(std::size_t index) const {
    return index < objects_.size() ? objects_[index].lock() : nullptr;
}

// The field must not be null. Objects are visited in selection order, so the earliest live one
// that has the property supplies the values read later; objects without it add nothing.
std::shared_ptr<CPropertySelection> CSchemaSelection::MakeSelectionOf(const std::shared_ptr<CClassField>& field) const {
    auto selection = std::make_shared<CPropertySelection>();
    for (const auto& each : objects_)
        if (const std::shared_ptr<CRttiClass> object = each.lock())
            selection->AddProperty(object->FindProperty(field->GetName(), field->GetGroupPrefix()));
    return selection;
}

void CSchemaSelection::AddObject(const std::shared_ptr<CRttiClass>& object) {
    if (!object)
        return;
    // Adding an object twice would write to it twice. A dead entry locks to null and so never
    // matches the object, which is known not to be null here.
    for (const auto& each : objects_)
        if (each.lock() == object)
            return;
    // The object must be in the list before CommonClass runs, or a fresh computation would leave
    // it out.
    objects_.push_back(object);
    // An object that already derives from the cached class cannot change the result, so the cache
    // is kept. Otherwise the class has to be worked out again, nearer the root.
    if (commonClass_ && !object->IsKindOf(commonClass_.get()))
        ForgetCommonClass();
    const std::shared_ptr<CClassTypeInfo> common = CommonClass();
    // The object stays in the list even though nothing can be edited. Once the object that did not
    // fit is removed, RemoveObject can build the bundles again.
    if (!common) {
        properties_.clear();
        return;
    }
    // The first object brings one bundle for each field index, in order. A bundle is added even
    // where GetProperty gives null, so bundle positions match field indices at this point.
    if (objects_.size() == 1) {
        properties_.clear();
        const std::shared_ptr<CClassTypeInfo>& own = object->GetClassTypeInfo();
        for (std::size_t i = 0; own && i < own->GetFieldCount(); ++i) {
            auto selection = std::make_shared<CPropertySelection>();
            selection->AddProperty(object->GetProperty(i));
            properties_.push_back(std::move(selection));
        }
        return;
    }
    // Filtering comes before joining, so that the new object is only asked for fields that
    // survive. If C derives from B and a B object joins a selected C object, the common class
    // becomes B: bundles for fields owned by C go, those owned by B or its bases stay.
    std::erase_if(properties_, [&common](const std::shared_ptr<CPropertySelection>& selection) {
        const std::shared_ptr<CClassTypeInfo> fieldClass = selection->GetFieldClass();
        return !fieldClass || !common->IsKindOf(fieldClass.get());
    });
    // Matches by name and group, not by index, because the new object may be of a different
    // derived class.
    for (const auto& selection : properties_)
        selection->AddProperty(object->FindProperty(selection->GetName(), selection->GetGroup()));
}

void CSchemaSelection::RemoveObject(const std::shared_ptr<CRttiClass>& object) {
    // This must be a copy. A reference would follow the cached member, so the comparison with the
    // new class below would always find them equal.
    const std::shared_ptr<CClassTypeInfo> previous = CommonClass();
    bool removed = false;
    for (auto each = objects_.begin(); each != objects_.end();) {
        const std::shared_ptr<CRttiClass> held = each->lock();
        // Dead entries are erased along the way, while the object itself is erased at most once.
        if (!held || (!removed && held == object)) {
            removed = removed || held == object;
            each = objects_.erase(each);
        } else {
            ++each;
        }
    }
    // The old class would still fit the remaining objects, but it might no longer be the deepest
    // one they share, so it has to be computed afresh.
    ForgetCommonClass();
    const std::shared_ptr<CClassTypeInfo> common = CommonClass();
    // A later write must not reach an object that left the selection.
    for (const auto& selection : properties_)
        selection->RemovePropertiesOf(object.get());
    // The same class means the same set of fields, and the bundles have already lost the removed
    // object's properties.
    if (common == previous)
        return;
    if (!common) {
        properties_.clear();
        return;
    }
    // Without a previous class there were no bundles, so 0 sends the code on to the loop that adds
    // them.
    const std::size_t previousCount = previous ? previous->GetFieldCount() : 0;
    if (common->GetFieldCount() < previousCount) {
        std::erase_if(properties_, [&common](const std::shared_ptr<CPropertySelection>& selection) {
            const std::shared_ptr<CClassTypeInfo> fieldClass = selection->GetFieldClass();
            return !fieldClass || !common->IsKindOf(fieldClass.get());
        });
        return;
    }
    for (std::size_t i = 0; i < common->GetFieldCount(); ++i) {
        const std::shared_ptr<CClassField> field = common->GetField(i);
        const std::shared_ptr<CClassTypeInfo> fieldClass = field ? field->GetOwnerClass() : nullptr;
        // Fields owned by the previous class or its bases already have a bundle, and adding them
        // again would show them twice. If a B object leaves and only objects of its subclass C
        // remain, the fields owned by C are appended after the existing ones. With no previous
        // class, each field found is added.
        if (!field || (previous && fieldClass && previous->IsKindOf(fieldClass.get())))
            continue;
        properties_.push_back(MakeSelectionOf(field));
    }
}

void CSchemaSelection::ClearSelection() {
    objects_.clear();
    properties_.clear();
    // CommonClass answers from the cache before it looks at the objects, so a class left here
    // would still be reported for an empty selection.
    ForgetCommonClass();
}

// The guard is released at the closing brace, so the caller does not hold the lock afterwards.
// std::mutex is not recursive: a thread that already holds this lock must not call it.
void CSchemaSelection::Synchronize() {
    const std::lock_guard<std::mutex> hold(lock_);
}

} // namespace Velto
