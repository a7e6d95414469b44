/*
 * Turns a byte offset inside an untyped object into typed access. A method first locates its
 * value, answers false, null or 0 when there is none (a few treat a missing indirect value
 * specially), and then passes the typed value to overloads chosen by its type or, for vectors, to
 * VectorOps. A field holds no state per object: besides its set-up it keeps only a default, which
 * CaptureDefault may replace and which IsDefault later compares with. Binary reads measure the
 * stored bytes before they touch the object. MakeTypedField builds a field and links it to itself,
 * and InitValueType then ties it to a type description.
 */
#pragma once
// The typed fields: what a registered field does with its value inside an
// object (read, write, compare, text and binary forms, variants and detached
// values), and the factories that registrations make them with.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "reflection/class_field.h"
#include "reflection/hit_data_stamp.h"
#include "reflection/reference_ptr.h"
#include "reflection/value.h"
#include "reflection/variant.h"

namespace Velto {

// Maps a vector type to its element type and any other type to itself, so that the base below can
// measure both kinds with one expression. Both int32 and a vector of int32 give int32.
template <class T>
struct VectorElement {
    using type = T;
};
// The more specialised form wins for a vector and strips one level only.
template <class T>
struct VectorElement<std::vector<T>> {
    using type = T;
};

// Adds the value type's initialiser: the type reference, then the field's
// type-dependent set-up; false when the type has no live description.
template <class T>
class cClassSimpleFieldImplBase : public CClassField {
public:
    // Takes whatever the CClassField constructor takes, so the derived fields need not repeat its
    // parameter list.
    template <class... Args>
    explicit cClassSimpleFieldImplBase(Args&&... args) : CClassField(std::forward<Args>(args)...) {
        // What MeasureStored below measures with.
        this->storedElementSize_ = StoredElementSize<typename VectorElement<T>::type>();
    }

protected:
    // A value cut by the stream's end is damaged: it is not read, the object
    // keeps what it held, and the reader goes to the end.
    static bool WholeValueAhead(IStreamReader& reader, bool asVector) {
        using Element = typename VectorElement<T>::type;
        // Only the verdict matters here; the measured size is dropped.
        std::uint32_t bytes = 0;
        // On true the caller goes on to read from the value's first byte, so the measure must
        // leave the reader's position as it was.
        if (MeasureStoredValue<Element>(reader, asVector, bytes))
            return true;
        // Left in place, the reader would offer the rest of the cut value as the start of the next
        // one. At the end there is nothing left to misread.
        SkipToEnd(reader);
        return false;
    }

    // The writes of cClassSimpleFieldImpl call this. Fields without hitData_ cost one test and
    // leave the stamp alone.
    void NoteHitDataWrite() const {
        if (this->hitData_)
            NoteHitDataChanged();
    }

public:

    // TypeTag<T> carries no data; it only selects the InitTypeRef overload for T. The field can
    // then be used through CClassField without its type being known.
    bool InitValueType() override {
        InitTypeRef(valueType_, TypeTag<T>{});
        // The reference does not keep the description alive, so it can be expired even though it
        // has just been filled in.
        if (valueType_.type.expired())
            return false;
        // This comes last because it works from the type reference, which has to be live by then.
        return InitFromValueType();
    }
};

// One T in the object. Access 0: at the offset. Access 1 (vec2 only): the
// object holds a pointer at the offset and the value lies at the second
// offset inside the object it points to; while that pointer is null there is
// no value, and the binary form still takes the value's 8 bytes.
template <class T, int Access = 0>
class cClassSimpleFieldImpl : public cClassSimpleFieldImplBase<T> {
public:
    static_assert(Access == 0 || std::is_same_v<T, vec2>);
    template <class... Args>
    explicit cClassSimpleFieldImpl(Args&&... args) : cClassSimpleFieldImplBase<T>(std::forward<Args>(args)...) {
        // Only a positive size is a fixed one. A negative size stands for a value with a length in
        // front of it, as the measure in value.cpp treats it, and 0 for a value that stores
        // nothing; both leave the member as the base set it.
        if constexpr (StoredElementSize<T>() > 0)
            this->fixedStoredSize_ = static_cast<std::uint32_t>(StoredElementSize<T>());
        // A reference is read through the guid reader, which drops its cached object.
        if constexpr (Access == 0 && StoredElementSize<T>() > 0 && !kIsReference<T>) {
            // A plain copy of the stored bytes is right only if memory and stored form have the
            // same size and the type has no copy logic of its own. A type that breaks this stops
            // the build here.
            static_assert(std::is_trivially_copyable_v<T> && StoredElementSize<T>() == sizeof(T));
            // A bool is kept apart because a stored byte such as 2 has to become true; copied as
            // it is, it would leave a bit pattern that no bool may hold.
            this->storedCopy_ = std::is_same_v<T, bool> ? CClassField::EStoredCopy::Bool : CClassField::EStoredCopy::Bytes;
        }
    }

    // A null object is not default, but an object whose indirect pointer is null is: it has no
    // value that could differ.
    bool IsDefault(const void* object) const override {
        if (object == nullptr)
            return false;
        const T* value = Locate(object);
        // The null object has already left above, so a null value here can only come from the
        // indirect pointer.
        return value == nullptr || ValuesEqual(*value, default_);
    }
    bool EqualsVariant(const void* object, const ICastInterface& variant) const override {
        if (object == nullptr)
            return false;
        const T* value = Locate(object);
        // A missing indirect value counts as equal to whatever the variant holds, even if that
        // would not convert to T.
        if (value == nullptr)
            return true;
        // The conversion goes into a local, so comparing never changes the object. A variant that
        // does not convert is unequal.
        T converted{};
        return ValueFromVariant(variant, converted) && ValuesEqual(converted, *value);
    }
    bool Equals(const void* objectA, const CClassField* field, const void* objectB) const override {
        // The fields are compared by identity: another field of the same type and offset still
        // gives false. Past this test one offset serves both objects.
        if (field != this)
            return false;
        const T* a = Locate(objectA);
        const T* b = Locate(objectB);
        // Two missing values are not equal here, although IsDefault accepts each of them.
        return a != nullptr && b != nullptr && ValuesEqual(*a, *b);
    }
    // Points into the object itself, or for an indirect field into the object it points to, so it
    // lasts no longer than that storage.
    const void* GetValueAddress(const void* object) const override { return Locate(object); }
    bool SetValue(void* object, const void* source, std::uint32_t guidWord) const override {
        T* value = Locate(object);
        // Both pointers are tested before anything is written, so a refusal leaves the object as
        // it was.
        if (value == nullptr || source == nullptr)
            return false;
        // The source is untyped and not checked: it must point to a ValueView<T>. Assigning
        // through the view on both sides lets the caller pass a reference without knowing its
        // exact target type.
        static_cast<ValueView<T>&>(*value) = *static_cast<const ValueView<T>*>(source);
        // Runs after the assignment so that the word is applied to the new value and not to the
        // one being replaced.
        ApplyGuidWord(*value, guidWord);
        this->NoteHitDataWrite();
        return true;
    }
    bool RemapReferences(void* object, const CGuidReplacer& replacer) const override {
        T* value = Locate(object);
        // False covers both a missing value and whatever RemapValue reports as false.
        return value != nullptr && RemapValue(*value, replacer);
    }
    void VisitReferences(const void* object,
                         const std::function<void(const reference_ptr<CRttiClass>&)>& visit) const override {
        // For a T that is not a reference the body is compiled out and the visitor is never
        // called.
        if constexpr (kIsReference<T>) {
            if (const T* value = Locate(object))
                visit(*value);
        }
    }
    bool SetFromVariant(void* object, const ICastInterface& variant, std::uint32_t guidWord) const override {
        T* value = Locate(object);
        if (value == nullptr)
            return false;
        // Converts straight into the object, without a temporary to fall back on.
        const bool converted = ValueFromVariant(variant, *value);
        // A reference takes the word and loses its cache even when the variant did not convert.
        ApplyGuidWord(*value, guidWord);
        // Noted even after a failed conversion, because the guid word may have changed the value
        // all the same.
        this->NoteHitDataWrite();
        return converted;
    }
    bool SetFromStringRemapped(void* object, const std::string& text, std::uint32_t guidWord,
                               const CGuidReplacer& replacer) const override {
        // The first pass stores the guid as it stands in the text; the step below then replaces
        // it. If the first pass fails, nothing is mapped.
        if (!SetFromString(object, text, guidWord))
            return false;
        if constexpr (kIsReference<T>) {
            T* value = Locate(object);
            // The pointer needs no test, since SetFromString has just succeeded on the same
            // object. The word is passed again because SetGuid sets guid and word together.
            value->SetGuid(replacer.Map(value->GetGuid()), guidWord);
        }
        return true;
    }
    bool SetFromString(void* object, const std::string& text, std::uint32_t guidWord) const override {
        T* value = Locate(object);
        if (value == nullptr)
            return false;
        // Noted before the parse, so a type without a text form reports a change too, although
        // ValueFromText then returns false.
        this->NoteHitDataWrite();
        return ValueFromText(text, *value, guidWord);
    }
    std::unique_ptr<IVariant> CreateVariant(const void* object) const override {
        const T* value = Locate(object);
        // A null result means that there was no value to wrap, so callers must test it.
        if (value == nullptr)
            return nullptr;
        return std::make_unique<CVariantImpl<ValueView<T>>>(value);
    }
    bool ToString(const void* object, std::string& out) const override {
        const T* value = Locate(object);
        return value != nullptr && ValueToText(*value, out);
    }
    // Needs no object: the value it makes stands apart from the field's own storage.
    std::shared_ptr<IValue> CreateValue() const override { return std::make_shared<CSimpleValue<T>>(); }
    // A reference field's default is always the null reference.
    bool CaptureDefault(const void* object) override {
        if constexpr (kIsReference<T>) {
            return true;
        } else {
            const T* value = Locate(object);
            // A missing value leaves the earlier default in force.
            if (value == nullptr)
                return false;
            // The copy serves more than IsDefault: WriteBinary stores it, and ReadBinary starts
            // its throwaway value from it, when an indirect value is missing.
            default_ = *value;
            return true;
        }
    }
    std::uint32_t ReadBinary(void* object, IStreamReader& reader) const override {
        // The null test must come first: the measure may send the reader to the end, and a null
        // object should not move it at all.
        if (object == nullptr || !this->WholeValueAhead(reader, false))
            return 0;
        T* value = Locate(object);
        if (value == nullptr) {
            // The stored bytes still have to be consumed, or the next field would start too early.
            // A vec2 behind a null pointer is read into this local, the reader moves on 8 bytes
            // and the object stays untouched.
            T discarded = default_;
            return ReadValue(reader, discarded);
        }
        this->NoteHitDataWrite();
        return ReadValue(reader, *value);
    }
    std::uint32_t WriteBinary(const void* object, IStreamWriter& writer) const override {
        // A null object writes nothing at all, unlike a missing indirect value, which is written
        // as the default.
        if (object == nullptr)
            return 0;
        const T* value = Locate(object);
        // With a null indirect pointer and a default of (1, 2), the floats 1 and 2 are written, so
        // the bytes keep their place for a later read.
        return WriteValue(writer, value != nullptr ? *value : default_);
    }
    // asVector describes the stored data and not this field, so a caller can also measure data
    // that was saved as a vector of T.
    bool MeasureStored(IStreamReader& reader, bool asVector, std::uint32_t& outBytes) const override {
        return MeasureStoredValue<T>(reader, asVector, outBytes);
    }
    const void* GetStorageAddress(const void* object) const override { return Locate(object); }

    const T& GetDefault() const { return default_; }

private:
    // Casts const away only to share the address arithmetic below; the result is const again, so
    // no caller gains write access.
    const T* Locate(const void* object) const { return Locate(const_cast<void*>(object)); }
    // The single place where an object becomes a T. Nothing checks that the object really holds a
    // T there, so a wrong offset or type in a registration shows up as wrong memory, not as an
    // error.
    T* Locate(void* object) const {
        if (object == nullptr)
            return nullptr;
        // The offsets count bytes, hence the char pointer.
        char* holder = static_cast<char*>(object) + this->offset_;
        if constexpr (Access == 0) {
            return reinterpret_cast<T*>(holder);
        } else {
            void* target = nullptr;
            // Copies the pointer's bytes out, which works whatever pointer type the object
            // declares there.
            std::memcpy(&target, holder, sizeof(target));
            // With offset 16 and second offset 8, the pointer is read at object + 16 and the value
            // lies at target + 8. The null test comes before the addition, because null + 8 would
            // pass the callers' tests.
            return target == nullptr ? nullptr : reinterpret_cast<T*>(static_cast<char*>(target) + this->secondOffset_);
        }
    }

    // Value-initialised, so zero, false or empty until CaptureDefault replaces it.
    T default_{};
};

// A std::vector<T> in the object. Its default is the empty vector.
template <class T>
class cClassVectorFieldImpl : public cClassSimpleFieldImplBase<std::vector<T>> {
public:
    using Ops = VectorOps<T>;
    using Vector = std::vector<T>;
    using cClassSimpleFieldImplBase<Vector>::cClassSimpleFieldImplBase;

    bool IsVector() const override { return true; }
    bool IsDefault(const void* object) const override {
        const Vector* vector = Locate(object);
        // Compares with the empty vector and not with a captured default; a null object gives
        // false.
        return vector != nullptr && vector->empty();
    }
    const void* GetValueAddress(const void* object) const override { return Locate(object); }
    bool SetValue(void* object, const void* source, std::uint32_t guidWord) const override {
        Vector* vector = Locate(object);
        if (vector == nullptr || source == nullptr)
            return false;
        // The source must point to a vector of exactly this element type; it is untyped and not
        // checked.
        Ops::Assign(*vector, *static_cast<const Vector*>(source), guidWord);
        return true;
    }
    bool RemapReferences(void* object, const CGuidReplacer& replacer) const override {
        Vector* vector = Locate(object);
        return vector != nullptr && Ops::Remap(*vector, replacer);
    }
    void VisitReferences(const void* object,
                         const std::function<void(const reference_ptr<CRttiClass>&)>& visit) const override {
        // Elements are visited in order, empty and repeated ones included. The loop runs over the
        // live vector, so the visitor must not add or remove elements.
        if constexpr (kIsReference<T>) {
            if (const Vector* vector = Locate(object))
                for (const T& element : *vector)
                    visit(element);
        }
    }
    bool SetFromStringRemapped(void* object, const std::string& text, std::uint32_t guidWord,
                               const CGuidReplacer& replacer) const override {
        Vector* vector = Locate(object);
        // The replacer goes into the parse itself, so one call does both steps; SetFromString
        // passes null for the same parameter.
        return vector != nullptr && Ops::FromText(*vector, text, guidWord, &replacer);
    }
    bool SetFromString(void* object, const std::string& text, std::uint32_t guidWord) const override {
        Vector* vector = Locate(object);
        return vector != nullptr && Ops::FromText(*vector, text, guidWord, nullptr);
    }
    bool ToString(const void* object, std::string& out) const override {
        const Vector* vector = Locate(object);
        return vector != nullptr && Ops::ToText(*vector, out);
    }
    std::shared_ptr<IValue> CreateValue() const override { return std::make_shared<CVectorValue<T>>(); }
    std::uint32_t ReadBinary(void* object, IStreamReader& reader) const override {
        Vector* vector = Locate(object);
        // Measured as a count followed by its elements, so a vector that claims more than the
        // stream holds is refused before the object's own one changes. A null object returns 0
        // without moving the reader.
        return vector == nullptr || !this->WholeValueAhead(reader, true) ? 0 : Ops::Read(reader, *vector);
    }
    std::uint32_t ReadElement(void* object, IStreamReader& reader) const override {
        Vector* vector = Locate(object);
        // Measured as a single element: no count stands in front of it.
        if (vector == nullptr || !this->WholeValueAhead(reader, false))
            return 0;
        T element{};
        const std::uint32_t bytes = ReadValue(reader, element);
        // An element that took no bytes is not appended, so a return of 0 means that the vector is
        // unchanged.
        if (bytes > 0)
            vector->push_back(std::move(element));
        return bytes;
    }
    std::uint32_t WriteBinary(const void* object, IStreamWriter& writer) const override {
        const Vector* vector = Locate(object);
        return vector == nullptr ? 0 : Ops::Write(writer, *vector);
    }
    bool MeasureStored(IStreamReader& reader, bool asVector, std::uint32_t& outBytes) const override {
        return MeasureStoredValue<T>(reader, asVector, outBytes);
    }

    bool InsertDefault(void* object, std::size_t index) const override {
        Vector* vector = Locate(object);
        // The index goes on unchecked, here and in the other element methods; VectorOps answers
        // for its range.
        return vector != nullptr && Ops::InsertAt(*vector, index, T{});
    }
    bool InsertFromString(void* object, std::size_t index, const std::string& text) const override {
        Vector* vector = Locate(object);
        return vector != nullptr && Ops::InsertFromText(*vector, index, text);
    }
    bool Insert(void* object, std::size_t index, const void* element) const override {
        Vector* vector = Locate(object);
        // The element is untyped, so the caller must pass a pointer to a T.
        return vector != nullptr && Ops::Insert(*vector, index, element);
    }
    bool AppendFromString(void* object, const std::string& text) const override {
        Vector* vector = Locate(object);
        return vector != nullptr && Ops::AppendFromText(*vector, text);
    }
    bool Append(void* object, const void* element) const override {
        Vector* vector = Locate(object);
        return vector != nullptr && Ops::Append(*vector, element);
    }
    bool SetElementFromString(void* object, std::size_t index, const std::string& text) const override {
        Vector* vector = Locate(object);
        return vector != nullptr && Ops::SetFromText(*vector, index, text);
    }
    bool SetElement(void* object, std::size_t index, const void* element) const override {
        Vector* vector = Locate(object);
        return vector != nullptr && Ops::Set(*vector, index, element);
    }
    bool ElementToString(const void* object, std::size_t index, std::string& out) const override {
        const Vector* vector = Locate(object);
        return vector != nullptr && Ops::ElementToText(*vector, index, out);
    }
    bool GetElement(const void* object, std::size_t index, void* outElement) const override {
        const Vector* vector = Locate(object);
        // outElement must point to a live T for the copy to land in.
        return vector != nullptr && Ops::Get(*vector, index, outElement);
    }
    bool RemoveLast(void* object) const override {
        Vector* vector = Locate(object);
        return vector != nullptr && Ops::RemoveLast(*vector);
    }
    bool Resize(void* object, std::size_t count) const override {
        Vector* vector = Locate(object);
        if (vector == nullptr)
            return false;
        // Growing from 3 to 5 adds two value-initialised elements, and shrinking destroys from the
        // end. Growth can move the storage, so element addresses taken earlier may no longer hold.
        vector->resize(count);
        return true;
    }
    bool RemoveAt(void* object, std::size_t index) const override {
        Vector* vector = Locate(object);
        return vector != nullptr && Ops::RemoveAt(*vector, index);
    }
    bool MoveElementForward(void* object, std::size_t index) const override {
        Vector* vector = Locate(object);
        return vector != nullptr && Ops::MoveForward(*vector, index);
    }
    bool MoveElementBackward(void* object, std::size_t index) const override {
        Vector* vector = Locate(object);
        return vector != nullptr && Ops::MoveBackward(*vector, index);
    }
    std::size_t GetCount(const void* object) const override {
        const Vector* vector = Locate(object);
        // A null object and an empty vector both give 0; IsDefault tells them apart.
        return vector == nullptr ? 0 : vector->size();
    }
    const void* GetStorageAddress(const void* object) const override { return Locate(object); }

private:
    const Vector* Locate(const void* object) const { return Locate(const_cast<void*>(object)); }
    // The vector lies directly at the offset; the second offset plays no part here.
    Vector* Locate(void* object) const {
        return object == nullptr ? nullptr : reinterpret_cast<Vector*>(static_cast<char*>(object) + this->offset_);
    }
};

// One bit (the field's mask) of the 32-bit flags word at the offset, seen as
// a bool. It has no binary form: the flags word is saved instead.
class cClassFlagFieldImpl : public cClassSimpleFieldImplBase<bool> {
public:
    cClassFlagFieldImpl(std::string group, std::string name, std::uint16_t offset, std::uint32_t mask);

    bool IsDefault(const void* object) const override;
    bool EqualsVariant(const void* object, const ICastInterface& variant) const override;
    bool Equals(const void* objectA, const CClassField* field, const void* objectB) const override;
    // A bool holding the bit, from a ring of 16 of this thread's own: valid
    // until this thread makes 16 further calls.
    const void* GetValueAddress(const void* object) const override;
    bool SetValue(void* object, const void* value, std::uint32_t guidWord) const override;
    bool SetFromVariant(void* object, const ICastInterface& variant, std::uint32_t guidWord) const override;
    bool SetFromStringRemapped(void* object, const std::string& text, std::uint32_t guidWord,
                               const CGuidReplacer& replacer) const override;
    bool SetFromString(void* object, const std::string& text, std::uint32_t guidWord) const override;
    std::unique_ptr<IVariant> CreateVariant(const void* object) const override;
    bool ToString(const void* object, std::string& out) const override;
    std::shared_ptr<IValue> CreateValue() const override;
    bool CaptureDefault(const void* object) override;
    // Takes no bytes and leaves the reader where it is, so a flag does not shift the fields stored
    // after it.
    std::uint32_t ReadBinary(void*, IStreamReader&) const override { return 0; }
    std::uint32_t WriteBinary(const void*, IStreamWriter&) const override { return 0; }
    // The flags word.
    const void* GetStorageAddress(const void* object) const override;

private:
    // The word is shared with up to 31 other flags, so writes must touch only the bits of the
    // mask.
    std::uint32_t* Word(void* object) const;
    const std::uint32_t* Word(const void* object) const;
    void SetBit(void* object, bool on) const;

    bool defaultBit_ = false;
};

// Makes a field, shares it and gives it its self pointer.
template <class Field, class... Args>
std::shared_ptr<CClassField> MakeTypedField(Args&&... args) {
    // The field has an owner from its first moment, so it is freed if a later step throws.
    std::shared_ptr<Field> field(new Field(std::forward<Args>(args)...));
    // Cannot happen in the constructor, because the shared owner exists only once the object is
    // complete. Fields should therefore be made through here.
    field->SetSelf(field);
    return field;
}

// The factories: (group, name, offset, second offset); the qualified name is
// group "." name, or the name alone for an empty group.
std::shared_ptr<CClassField> CreateValuelessField(const std::string& group, const std::string& name);
// Offsets are 16-bit, so a larger number wraps silently: 65540 becomes 4. The directly placed
// fields above do not use the second offset to find their value.
std::shared_ptr<CClassField> CreateBoolField(const std::string& group, const std::string& name,
                                             std::uint16_t offset, std::uint16_t secondOffset = 0);
std::shared_ptr<CClassField> CreateIntField(const std::string& group, const std::string& name,
                                            std::uint16_t offset, std::uint16_t secondOffset = 0);
std::shared_ptr<CClassField> CreateUIntField(const std::string& group, const std::string& name,
                                             std::uint16_t offset, std::uint16_t secondOffset = 0);
std::shared_ptr<CClassField> CreateFloatField(const std::string& group, const std::string& name,
                                              std::uint16_t offset, std::uint16_t secondOffset = 0);
std::shared_ptr<CClassField> CreateStringField(const std::string& group, const std::string& name,
                                               std::uint16_t offset, std::uint16_t secondOffset = 0);
std::shared_ptr<CClassField> CreateVec2Field(const std::string& group, const std::string& name,
                                             std::uint16_t offset, std::uint16_t secondOffset = 0);
// The vec2 at valueOffset inside the object that the pointer at pointerOffset points to.
std::shared_ptr<CClassField> CreateIndirectVec2Field(const std::string& group, const std::string& name,
                                                     std::uint16_t pointerOffset, std::uint16_t valueOffset);
std::shared_ptr<CClassField> CreateVec3Field(const std::string& group, const std::string& name,
                                             std::uint16_t offset, std::uint16_t secondOffset = 0);
std::shared_ptr<CClassField> CreateColorField(const std::string& group, const std::string& name,
                                              std::uint16_t offset, std::uint16_t secondOffset = 0);
std::shared_ptr<CClassField> CreateQuaternionField(const std::string& group, const std::string& name,
                                                   std::uint16_t offset, std::uint16_t secondOffset = 0);
// Sets kFieldFlagBitField and the mask.
std::shared_ptr<CClassField> CreateFlagField(const std::string& group, const std::string& name,
                                             std::uint16_t offset, std::uint32_t mask);
std::shared_ptr<CClassField> CreateStringListField(const std::string& group, const std::string& name,
                                                   std::uint16_t offset, std::uint16_t secondOffset = 0);
std::shared_ptr<CClassField> CreateIntVectorField(const std::string& group, const std::string& name,
                                                  std::uint16_t offset, std::uint16_t secondOffset = 0);

// A vector of char, unsigned char, int32, uint32, float, string, vec2 or color.
template <class T>
std::shared_ptr<CClassField> CreateVectorField(const std::string& group, const std::string& name,
                                               std::uint16_t offset, std::uint16_t secondOffset = 0) {
    // T must be the exact element type of the member, since the object's bytes are taken for a
    // std::vector<T> without a check.
    return MakeTypedField<cClassVectorFieldImpl<T>>(group, name, offset, secondOffset);
}

// A reference_ptr<T>.
template <class T>
std::shared_ptr<CClassField> CreateReferenceField(const std::string& group, const std::string& name,
                                                  std::uint16_t offset, std::uint16_t secondOffset = 0) {
    // The simple field serves references as well; its kIsReference branches add the remapping and
    // the visiting.
    return MakeTypedField<cClassSimpleFieldImpl<reference_ptr<T>>>(group, name, offset, secondOffset);
}

// A std::vector<reference_ptr<T>>.
template <class T>
std::shared_ptr<CClassField> CreateReferenceVectorField(const std::string& group, const std::string& name,
                                                        std::uint16_t offset, std::uint16_t secondOffset = 0) {
    // Remapping and visiting then work on the elements one by one.
    return MakeTypedField<cClassVectorFieldImpl<reference_ptr<T>>>(group, name, offset, secondOffset);
}

} // namespace Velto
