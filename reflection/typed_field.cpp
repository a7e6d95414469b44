/*
 * Gives a bool stored as a bit of a 32-bit word the same field interface as an ordinary member,
 * and builds the shared field objects for the common value types. The flag field finds its word
 * from the object and the offset, then reads through the mask; its setters check the object first
 * and then write through one shared routine. A null object is answered with false or a null
 * pointer. The default that comparisons use is kept in the field itself and has to be captured
 * from an object beforehand.
 */
#include "reflection/typed_field.h"

#include "core/value_text.h"

namespace Velto {

// The value type is bool, yet the offset is that of a 32-bit word, so the value has to be reached
// through the mask and not read as a bool at that address.
cClassFlagFieldImpl::cClassFlagFieldImpl(std::string group, std::string name, std::uint16_t offset,
                                         std::uint32_t mask)
    : cClassSimpleFieldImplBase<bool>(std::move(group), std::move(name), offset, 0) {
    bitMask_ = mask;
    flags_ |= kFieldFlagBitField;
}

// The offset counts bytes, hence the char pointer. Null is tested before the addition, since null
// plus an offset would give a pointer that callers could no longer recognise as missing.
std::uint32_t* cClassFlagFieldImpl::Word(void* object) const {
    return object == nullptr ? nullptr : reinterpret_cast<std::uint32_t*>(static_cast<char*>(object) + offset_);
}

// Casts const away only to share the arithmetic; the result is const again, so readers can't write
// through it.
const std::uint32_t* cClassFlagFieldImpl::Word(const void* object) const { return Word(const_cast<void*>(object)); }

// The object must not be null: the word is used unchecked, and each setter tests it first. Other
// flags in the word keep their state: with mask 0x4, a word of 0x3 becomes 0x7 when set and 0x3
// again when cleared.
void cClassFlagFieldImpl::SetBit(void* object, bool on) const {
    std::uint32_t* word = Word(object);
    *word = on ? (*word | bitMask_) : (*word & ~bitMask_);
    // Runs on each write, even one that leaves the bit as it was.
    NoteHitDataWrite();
}

// Compares with the state taken by CaptureDefault; a null object does not count as default.
bool cClassFlagFieldImpl::IsDefault(const void* object) const {
    const std::uint32_t* word = Word(object);
    return word != nullptr && ((*word & bitMask_) != 0) == defaultBit_;
}

// A variant that can't be read as a bool is unequal, even to a cleared flag. The order matters:
// GetAsBool fills the value before it is compared.
bool cClassFlagFieldImpl::EqualsVariant(const void* object, const ICastInterface& variant) const {
    const std::uint32_t* word = Word(object);
    bool value = false;
    return word != nullptr && variant.GetAsBool(value) && value == ((*word & bitMask_) != 0);
}

// Both objects must be read through this very field, which ensures one offset and one mask;
// another field object gives false even where the bits agree.
bool cClassFlagFieldImpl::Equals(const void* objectA, const CClassField* field, const void* objectB) const {
    const std::uint32_t* a = Word(objectA);
    const std::uint32_t* b = Word(objectB);
    return field == this && a != nullptr && b != nullptr && (*a & bitMask_) == (*b & bitMask_);
}

const void* cClassFlagFieldImpl::GetValueAddress(const void* object) const {
    const std::uint32_t* word = Word(object);
    if (word == nullptr)
        return nullptr;
    // Per thread, so loader and saver threads never share a slot with the main thread.
    thread_local bool ring[16];
    // A bit has no address of its own, so the caller gets a copy in a ring that all flag fields on
    // the thread share. The pointer keeps its value for 15 further calls; the 16th reuses the
    // slot. Writing to the copy would not change the object.
    thread_local unsigned next = 0;
    bool& slot = ring[next++ % 16];
    slot = (*word & bitMask_) != 0;
    return &slot;
}

// The value must point to a real bool, not to a word holding the flag.
bool cClassFlagFieldImpl::SetValue(void* object, const void* value, std::uint32_t) const {
    if (Word(object) == nullptr || value == nullptr)
        return false;
    SetBit(object, *static_cast<const bool*>(value));
    return true;
}

// The variant is converted before anything is written, so a failed conversion leaves the object
// untouched.
bool cClassFlagFieldImpl::SetFromVariant(void* object, const ICastInterface& variant, std::uint32_t) const {
    bool value = false;
    if (Word(object) == nullptr || !variant.GetAsBool(value))
        return false;
    SetBit(object, value);
    return true;
}

// A bool holds no GUID, so the replacer has nothing to do.
bool cClassFlagFieldImpl::SetFromStringRemapped(void* object, const std::string& text, std::uint32_t guidWord,
                                                const CGuidReplacer&) const {
    return SetFromString(object, text, guidWord);
}

// Only a null object fails; for any text, whatever StringToBool returns is stored and the answer
// is true.
bool cClassFlagFieldImpl::SetFromString(void* object, const std::string& text, std::uint32_t) const {
    if (Word(object) == nullptr)
        return false;
    SetBit(object, StringToBool(text));
    return true;
}

// Passes the word's address with the mask, because a bool pointer can't name a single bit.
std::unique_ptr<IVariant> cClassFlagFieldImpl::CreateVariant(const void* object) const {
    const std::uint32_t* word = Word(object);
    if (word == nullptr)
        return nullptr;
    return std::make_unique<CFlagVariantImpl>(word, bitMask_);
}

bool cClassFlagFieldImpl::ToString(const void* object, std::string& out) const {
    const std::uint32_t* word = Word(object);
    if (word == nullptr)
        return false;
    out = BoolToString((*word & bitMask_) != 0);
    return true;
}

std::shared_ptr<IValue> cClassFlagFieldImpl::CreateValue() const { return std::make_shared<CSimpleValue<bool>>(); }

// Changes the field, not the object, and so is not const. A null object leaves the earlier default
// in place.
bool cClassFlagFieldImpl::CaptureDefault(const void* object) {
    const std::uint32_t* word = Word(object);
    if (word == nullptr)
        return false;
    defaultBit_ = (*word & bitMask_) != 0;
    return true;
}

// Gives the real word inside the object, unlike GetValueAddress, so flags packed into one word
// share this address.
const void* cClassFlagFieldImpl::GetStorageAddress(const void* object) const { return Word(object); }

// Uses the base field class with both offsets 0, as there is no member to locate.
std::shared_ptr<CClassField> CreateValuelessField(const std::string& group, const std::string& name) {
    return MakeTypedField<CClassField>(group, name, 0, 0);
}

// Offsets are 16 bits wide, here and in the functions below: a member must start within the
// object's first 65536 bytes, as 65540 would arrive as 4.
std::shared_ptr<CClassField> CreateBoolField(const std::string& group, const std::string& name,
                                             std::uint16_t offset, std::uint16_t secondOffset) {
    return MakeTypedField<cClassSimpleFieldImpl<bool>>(group, name, offset, secondOffset);
}

std::shared_ptr<CClassField> CreateIntField(const std::string& group, const std::string& name,
                                            std::uint16_t offset, std::uint16_t secondOffset) {
    return MakeTypedField<cClassSimpleFieldImpl<std::int32_t>>(group, name, offset, secondOffset);
}

std::shared_ptr<CClassField> CreateUIntField(const std::string& group, const std::string& name,
                                             std::uint16_t offset, std::uint16_t secondOffset) {
    return MakeTypedField<cClassSimpleFieldImpl<std::uint32_t>>(group, name, offset, secondOffset);
}

std::shared_ptr<CClassField> CreateFloatField(const std::string& group, const std::string& name,
                                              std::uint16_t offset, std::uint16_t secondOffset) {
    return MakeTypedField<cClassSimpleFieldImpl<float>>(group, name, offset, secondOffset);
}

std::shared_ptr<CClassField> CreateStringField(const std::string& group, const std::string& name,
                                               std::uint16_t offset, std::uint16_t secondOffset) {
    return MakeTypedField<cClassSimpleFieldImpl<std::string>>(group, name, offset, secondOffset);
}

std::shared_ptr<CClassField> CreateVec2Field(const std::string& group, const std::string& name,
                                             std::uint16_t offset, std::uint16_t secondOffset) {
    return MakeTypedField<cClassSimpleFieldImpl<vec2>>(group, name, offset, secondOffset);
}

// The template argument 1 selects a different field class from CreateVec2Field's, and the offsets
// change meaning: the first locates a pointer, the second the value.
std::shared_ptr<CClassField> CreateIndirectVec2Field(const std::string& group, const std::string& name,
                                                     std::uint16_t pointerOffset, std::uint16_t valueOffset) {
    return MakeTypedField<cClassSimpleFieldImpl<vec2, 1>>(group, name, pointerOffset, valueOffset);
}

std::shared_ptr<CClassField> CreateVec3Field(const std::string& group, const std::string& name,
                                             std::uint16_t offset, std::uint16_t secondOffset) {
    return MakeTypedField<cClassSimpleFieldImpl<vec3>>(group, name, offset, secondOffset);
}

std::shared_ptr<CClassField> CreateColorField(const std::string& group, const std::string& name,
                                              std::uint16_t offset, std::uint16_t secondOffset) {
    return MakeTypedField<cClassSimpleFieldImpl<color>>(group, name, offset, secondOffset);
}

std::shared_ptr<CClassField> CreateQuaternionField(const std::string& group, const std::string& name,
                                                   std::uint16_t offset, std::uint16_t secondOffset) {
    return MakeTypedField<cClassSimpleFieldImpl<quaternion>>(group, name, offset, secondOffset);
}

// The last argument is a mask, not a second offset or a bit number: bit 3 is passed as 0x8. A mask
// of 0 would always read false.
std::shared_ptr<CClassField> CreateFlagField(const std::string& group, const std::string& name,
                                             std::uint16_t offset, std::uint32_t mask) {
    return MakeTypedField<cClassFlagFieldImpl>(group, name, offset, mask);
}

// The template argument is the element type, not the vector; the same holds for the int vector
// below.
std::shared_ptr<CClassField> CreateStringListField(const std::string& group, const std::string& name,
                                                   std::uint16_t offset, std::uint16_t secondOffset) {
    return CreateVectorField<std::string>(group, name, offset, secondOffset);
}

std::shared_ptr<CClassField> CreateIntVectorField(const std::string& group, const std::string& name,
                                                  std::uint16_t offset, std::uint16_t secondOffset) {
    return CreateVectorField<std::int32_t>(group, name, offset, secondOffset);
}

} // namespace Velto
