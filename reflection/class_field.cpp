/*
 * Describes one member of a reflected class: its names and hashes, and the editor, value and
 * storage traits worked out from its type. The value and element operations here are neutral
 * answers that touch nothing. InitFromValueType derives the traits from valueType_ and flags_, and
 * the free functions after it adjust a field and hand it back, so calls can be nested. Those that
 * change flags, precision or step build on what the derivation left, so they belong after it.
 * CFieldHandle recognises a field later by its id.
 */
#include "reflection/class_field.h"

#include "core/hash.h"
#include "reflection/type_info.h"
#include "reflection/value.h"
#include "reflection/variant.h"

#include <atomic>
#include <cstring>

namespace Velto {
namespace {

// Starts at 1 so that 0 can stand for no field in CFieldHandle. Atomic, so fields made on
// different threads get different ids.
std::atomic<std::uint32_t> g_nextFieldId{1};

// Prefix "Sound" and name "Volume" give "Sound.Volume"; an empty prefix adds no leading dot.
std::string QualifiedName(const std::string& groupPrefix, const std::string& name) {
    return groupPrefix.empty() ? name : groupPrefix + "." + name;
}

// These flags mean something for string fields only; both places that settle flags strip them from
// other kinds.
constexpr std::uint32_t kStringEditorFlags = kFieldFlagFileName | kFieldFlagStringEditor14 | kFieldFlagStringEditor13;
constexpr std::uint32_t kUnstorableQualifiers =
    kQualifierReference | kQualifierPointer | kQualifierSharedPointer | kQualifierUnused40;

// The editor kind a string field gets from its string-editor flags.
std::int32_t StringEditorKind(std::uint32_t flags, std::int32_t editorKind) {
    // The first match wins: a field flagged as both a file name and a string editor gets the file
    // name kind. With none of the flags the kind passed in is kept.
    if (flags & kFieldFlagFileName)
        return kEditorKindFileName;
    if (flags & kFieldFlagStringEditor14)
        return kEditorKindString14;
    if (flags & kFieldFlagStringEditor13)
        return kEditorKindString13;
    return editorKind;
}

} // namespace

// The parameters are moved from, so the qualified name is built from the members; name_ and
// groupPrefix_ must therefore be declared before qualifiedName_. Fields of the same name in
// different groups share nameHash_, while key_ hashes the prefix too.
CClassField::CClassField(std::string groupPrefix, std::string name, std::uint16_t offset, std::uint16_t secondOffset)
    : id_(g_nextFieldId.fetch_add(1)), offset_(offset), secondOffset_(secondOffset), name_(std::move(name)),
      groupPrefix_(std::move(groupPrefix)), qualifiedName_(QualifiedName(groupPrefix_, name_)) {
    nameHash_ = HashName(name_.c_str(), true);
    key_ = HashName(qualifiedName_.c_str(), true);
}

CClassField::~CClassField() = default;

// Unlike the comparisons below, the neutral answer here is true: the field reports nothing that
// differs from a default.
bool CClassField::IsDefault(const void*) const { return true; }

bool CClassField::EqualsVariant(const void*, const ICastInterface&) const { return false; }

bool CClassField::Equals(const void*, const CClassField*, const void*) const { return false; }

const void* CClassField::GetValueAddress(const void*) const { return nullptr; }

bool CClassField::SetValue(void*, const void*, std::uint32_t) const { return false; }

bool CClassField::RemapReferences(void*, const CGuidReplacer&) const { return false; }

void CClassField::VisitReferences(const void*, const std::function<void(const reference_ptr<CRttiClass>&)>&) const {}

bool CClassField::SetFromVariant(void*, const ICastInterface&, std::uint32_t) const { return false; }

bool CClassField::SetFromStringRemapped(void*, const std::string&, std::uint32_t, const CGuidReplacer&) const {
    return false;
}

bool CClassField::SetFromString(void*, const std::string&, std::uint32_t) const { return false; }

std::unique_ptr<IVariant> CClassField::CreateVariant(const void*) const { return nullptr; }

bool CClassField::ToString(const void*, std::string&) const { return false; }

std::shared_ptr<IValue> CClassField::CreateValue() const { return nullptr; }

std::uint32_t CClassField::ReadBinary(void*, IStreamReader&) const { return 0; }

std::uint32_t CClassField::ReadElement(void*, IStreamReader&) const { return 0; }
bool CClassField::MeasureStored(IStreamReader&, bool, std::uint32_t& outBytes) const {
    // Cleared even though the answer is false, so a caller never reads a stale size.
    outBytes = 0;
    return false;
}

std::uint32_t CClassField::WriteBinary(const void*, IStreamWriter&) const { return 0; }

bool CClassField::InsertDefault(void*, std::size_t) const { return false; }

bool CClassField::InsertFromString(void*, std::size_t, const std::string&) const { return false; }

bool CClassField::Insert(void*, std::size_t, const void*) const { return false; }

bool CClassField::AppendFromString(void*, const std::string&) const { return false; }

bool CClassField::Append(void*, const void*) const { return false; }

bool CClassField::SetElementFromString(void*, std::size_t, const std::string&) const { return false; }

bool CClassField::SetElement(void*, std::size_t, const void*) const { return false; }

bool CClassField::ElementToString(const void*, std::size_t, std::string&) const { return false; }

bool CClassField::GetElement(const void*, std::size_t, void*) const { return false; }

bool CClassField::RemoveLast(void*) const { return false; }

bool CClassField::Resize(void*, std::size_t) const { return false; }

bool CClassField::RemoveAt(void*, std::size_t) const { return false; }

bool CClassField::MoveElementForward(void*, std::size_t) const { return false; }

bool CClassField::MoveElementBackward(void*, std::size_t) const { return false; }

std::size_t CClassField::GetCount(const void*) const { return 0; }

bool CClassField::CaptureDefault(const void*) { return false; }

bool CClassField::InitValueType() { return InitFromValueType(); }

const void* CClassField::GetStorageAddress(const void*) const { return nullptr; }

// Editor and value kind start again from 0 on each run, but flags_ is carried over, so a
// not-storable mark from an earlier run stays. The result is true on every path, including the
// ones that find the field not storable.
bool CClassField::InitFromValueType() {
    editorKind_ = 0;
    valueKind_ = 0;
    if (flags_ & kFieldFlagEditorKind1) {
        editorKind_ = kEditorKindFlag80;
        flags_ |= kFieldFlagMarked;
    }
    // The type is held weakly; when it is unset or already gone, the field keeps value kind 0 and
    // is marked not storable.
    const std::shared_ptr<CTypeInfo> type = valueType_.type.lock();
    if (!type) {
        flags_ |= kFieldFlagsNotStorable;
        return true;
    }
    const std::int32_t typeValueKind = type->GetValueKind();
    const bool isFloating = typeValueKind == kValueFloat || typeValueKind == kValueDouble;
    // Set before the early returns, so a pointer to a float keeps 0.01, whereas a plain float or a
    // vector of floats goes on to get 0.1 below.
    if (isFloating)
        step_ = 0.01f;
    const std::uint32_t qualifiers = valueType_.qualifiers;
    if (qualifiers & kUnstorableQualifiers) {
        flags_ |= kFieldFlagsNotStorable;
        return true;
    }
    if (qualifiers & kQualifierVector) {
        flags_ |= kFieldFlagMarked;
        // Assigned, not combined: this replaces the kind the flag above may have set. The type's
        // own kind is added to it further down.
        editorKind_ = kEditorKindVectorBit;
    }
    // A reference takes its kinds from being a reference, not from the type it refers to, so the
    // type's kinds are skipped. A vector of references keeps its vector bit.
    if (qualifiers & kQualifierObjectReference) {
        editorKind_ |= kEditorKindObjectReference;
        valueKind_ = kValueObjectReference;
        return true;
    }
    editorKind_ |= type->GetEditorKind();
    valueKind_ = typeValueKind;
    if (valueKind_ == kValueString) {
        // A string-editor flag replaces the whole kind, vector bit included, which is why the bit
        // is put back right after.
        editorKind_ = StringEditorKind(flags_, editorKind_);
        if (qualifiers & kQualifierVector)
            editorKind_ |= kEditorKindVectorBit;
    } else {
        flags_ &= ~kStringEditorFlags;
        if (isFloating) {
            precision_ = 2;
            step_ = 0.1f;
        }
    }
    return true;
}

// Answers false only when the value's bytes all still hold 0xFE. A four-byte value of FE FE FE FE
// is unset, and 00 FE FE FE is set. Where the test does not apply (another value kind, one of the
// masked qualifiers, no type or no storage address) the value counts as set.
bool CClassField::IsValueSet(const void* object) const {
    if (valueKind_ < kValueBool || valueKind_ > kValueDouble)
        return true;
    if (valueType_.qualifiers & 0x1F4)
        return true;
    const std::shared_ptr<CTypeInfo> type = valueType_.type.lock();
    const auto* bytes = static_cast<const unsigned char*>(GetStorageAddress(object));
    if (!type || bytes == nullptr)
        return true;
    for (std::size_t i = 0; i < type->GetSize(); ++i) {
        if (bytes[i] != 0xFE)
            return true;
    }
    return false;
}

// Only adds flags, never clears those the field has. The value kind decides how the string-editor
// flags are treated, so InitFromValueType has to run first. A null field is passed through.
std::shared_ptr<CClassField> ApplyFieldFlags(std::shared_ptr<CClassField> field, std::uint32_t flags) {
    if (!field)
        return field;
    if (field->valueKind_ == kValueString) {
        field->editorKind_ = StringEditorKind(flags, field->editorKind_);
        if (field->valueType_.qualifiers & kQualifierVector)
            field->editorKind_ |= kEditorKindVectorBit;
    } else {
        // Stripped from the argument before the merge at the end, so they never reach flags_ of a
        // field that is not a string.
        flags &= ~kStringEditorFlags;
    }
    // Tested last, so this kind replaces the string editor kind and vector bit chosen above.
    if (flags & kFieldFlagEditorKind1) {
        field->editorKind_ = kEditorKindFlag80;
        flags |= kFieldFlagMarked;
    }
    field->flags_ |= flags;
    return field;
}

// Like the setters that follow, accepts null and returns the same pointer, so it can wrap the
// expression that makes the field.
std::shared_ptr<CClassField> MarkHitDataField(std::shared_ptr<CClassField> field) {
    if (field)
        field->hitData_ = true;
    return field;
}

std::shared_ptr<CClassField> MarkSoundNameField(std::shared_ptr<CClassField> field) {
    if (field)
        field->namesSound_ = true;
    return field;
}

std::shared_ptr<CClassField> MarkTextKeyField(std::shared_ptr<CClassField> field) {
    if (field)
        field->namesTextKey_ = true;
    return field;
}

std::shared_ptr<CClassField> MarkSoundFileField(std::shared_ptr<CClassField> field) {
    if (field)
        field->playsSoundFiles_ = true;
    return field;
}

// Replaces the 2 decimals InitFromValueType gives floating-point fields; running that afterwards
// would put the 2 back.
std::shared_ptr<CClassField> SetFieldPrecision(std::shared_ptr<CClassField> field, std::uint8_t decimals) {
    if (field)
        field->precision_ = decimals;
    return field;
}

// Overrides the derived step in the same way, and is lost in the same way if the derivation runs
// again.
std::shared_ptr<CClassField> SetFieldStep(std::shared_ptr<CClassField> field, float step) {
    if (field)
        field->step_ = step;
    return field;
}

// The builder is only stored here, not called.
std::shared_ptr<CClassField> SetFieldExtra(std::shared_ptr<CClassField> field, ClassListBuilder builder) {
    if (field)
        field->classListBuilder_ = builder;
    return field;
}

std::shared_ptr<CClassField> SetFieldDescription(std::shared_ptr<CClassField> field, const std::string& text) {
    if (field)
        field->description_ = text;
    return field;
}

std::shared_ptr<CClassField> SetFieldSecondText(std::shared_ptr<CClassField> field, const std::string& text) {
    if (field)
        field->secondText_ = text;
    return field;
}

// The third text is kept as the editor group.
std::shared_ptr<CClassField> SetFieldThirdText(std::shared_ptr<CClassField> field, const std::string& text) {
    if (field)
        field->editorGroup_ = text;
    return field;
}

// Assigning null sets the id to 0, which no field is given at the start of the count, so an
// emptied handle matches nothing.
void CFieldHandle::Assign(const std::shared_ptr<CClassField>& field) {
    field_ = field;
    id_ = field ? field->GetId() : 0;
}

bool CFieldHandle::Matches(const std::shared_ptr<CClassField>& field) const { return Matches(field.get()); }

// Compares ids, not addresses, so a new field that happens to reuse a destroyed one's memory does
// not match.
bool CFieldHandle::Matches(const CClassField* field) const { return field != nullptr && field->GetId() == id_; }

// Peeks without reserving: another thread may take this id at once. Fields created after the call
// get this id or a later one.
std::uint32_t NextFieldId() { return g_nextFieldId.load(); }

} // namespace Velto
