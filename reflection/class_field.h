#pragma once
// One registered field of a reflected class: names, hashes, flags, editor
// texts and where the value lies in an object. Typed fields derive from it.
#include "reflection/type_ref.h"

#include <cstddef>
#include <cstdint>
#include <climits>
#include <functional>
#include <memory>
#include <string>

namespace Velto {

class CClassTypeInfo;
class CGuidReplacer;
class ICastInterface;
class IStreamReader;
class IStreamWriter;
class IValue;
class IVariant;
class CRttiClass;
template <class T>
class reference_ptr;

enum FieldFlag : std::uint32_t {
    kFieldFlagReported = 0x0001,
    // Shown in degrees by the property views.
    kFieldFlagAngle = 0x0002,
    // String editors: a file name (12), kinds 14 and 13.
    kFieldFlagFileName = 0x0004,
    kFieldFlagStringEditor14 = 0x0008,
    kFieldFlagStringEditor13 = 0x0010,
    kFieldFlagMarked = 0x0020,
    kFieldFlag40 = 0x0040,
    kFieldFlagEditorKind1 = 0x0080,
    kFieldFlagNotSavedNotReadFromXml = 0x0100,
    kFieldFlagNotSavedNotWrittenToXml = 0x0200,
    kFieldFlagNotReadFromXml = 0x0400,
    kFieldFlagNotWrittenToXml = 0x0800,
    // A bit field: its flags word is saved instead.
    kFieldFlagBitField = 0x1000,
    // Written even at its default; exempt from VerifyDefaults.
    kFieldFlagAlwaysWritten = 0x2000,
    kFieldFlagsNotStorable = 0x1F00,
};

// Editor kinds set by the field set-up itself (the others come from the type).
constexpr std::int32_t kEditorKindFlag80 = 1;
constexpr std::int32_t kEditorKindObjectReference = 7;
constexpr std::int32_t kEditorKindFileName = 12;
constexpr std::int32_t kEditorKindString13 = 13;
constexpr std::int32_t kEditorKindString14 = 14;
constexpr std::int32_t kEditorKindVectorBit = 0x80;

// Makes the drop-down of the class names a field offers (drop_down_list.h);
// kept with the field, never called here.
class CDropDownList;
using ClassListBuilder = std::shared_ptr<CDropDownList> (*)();

class CClassField {
public:
    CClassField(std::string groupPrefix, std::string name, std::uint16_t offset, std::uint16_t secondOffset);
    virtual ~CClassField();
    CClassField(const CClassField&) = delete;
    CClassField& operator=(const CClassField&) = delete;

    // The typed operations. object is the start of an object of the owning
    // class. What a field type does not offer answers false, 0 or empty and
    // changes nothing; a plain CClassField offers nothing.
    virtual bool IsVector() const { return false; }
    virtual bool IsDefault(const void* object) const;
    // The variant converts to the field's type and equals the object's value.
    virtual bool EqualsVariant(const void* object, const ICastInterface& variant) const;
    // field is this field, both objects are present and their values are equal.
    virtual bool Equals(const void* objectA, const CClassField* field, const void* objectB) const;
    virtual const void* GetValueAddress(const void* object) const;
    // value points at a value of the field's type (ValueView); references take guidWord
    // as their trailing word.
    virtual bool SetValue(void* object, const void* value, std::uint32_t guidWord) const;
    virtual bool RemapReferences(void* object, const CGuidReplacer& replacer) const;
    // Each object reference the field holds in the object, in order; none for other types.
    virtual void VisitReferences(const void* object,
                                 const std::function<void(const reference_ptr<CRttiClass>&)>& visit) const;
    virtual bool SetFromVariant(void* object, const ICastInterface& variant, std::uint32_t guidWord) const;
    virtual bool SetFromStringRemapped(void* object, const std::string& text, std::uint32_t guidWord,
                                       const CGuidReplacer& replacer) const;
    virtual bool SetFromString(void* object, const std::string& text, std::uint32_t guidWord) const;
    // A variant over the object's value; none for vector fields.
    virtual std::unique_ptr<IVariant> CreateVariant(const void* object) const;
    virtual bool ToString(const void* object, std::string& out) const;
    // A fresh value of the field's type, apart from any object.
    virtual std::shared_ptr<IValue> CreateValue() const;
    virtual bool CaptureDefault(const void* prototype);
    // Answer the bytes read or written.
    virtual std::uint32_t ReadBinary(void* object, IStreamReader& reader) const;
    virtual std::uint32_t ReadElement(void* object, IStreamReader& reader) const;
    // The bytes a stored value of the field's element type takes at the
    // reader's position, read as one value or as a vector; false when the
    // stream cannot hold it. The reader is put back.
    virtual bool MeasureStored(IStreamReader& reader, bool asVector, std::uint32_t& outBytes) const;
    // What MeasureStored answers in the field's own shape when that is a
    // fixed byte count whatever the stream holds; 0 when it must measure.
    std::uint32_t GetFixedStoredSize() const { return fixedStoredSize_; }
    // The element size MeasureStored measures with (as MeasureStoredValue: a byte count, -1
    // for a counted string), so a check over bytes in place measures without a call;
    // kMeasuredByCall for a field that measures otherwise, which a derived field that
    // measures on its own sets back.
    static constexpr std::int32_t kMeasuredByCall = INT32_MIN;
    std::int32_t GetStoredElementSize() const { return storedElementSize_; }
    // How the stored value becomes the object's, for a fixed-size value that
    // lies at the offset itself: its bytes copied, or one byte read as a bool.
    // None for every other field, which ReadBinary reads; a derived field
    // that does more on a read sets it back to None.
    enum class EStoredCopy : std::uint8_t { None, Bytes, Bool };
    EStoredCopy GetStoredCopy() const { return storedCopy_; }
    virtual std::uint32_t WriteBinary(const void* object, IStreamWriter& writer) const;

    // Element operations of vector fields; they check their index.
    virtual bool InsertDefault(void* object, std::size_t index) const;
    virtual bool InsertFromString(void* object, std::size_t index, const std::string& text) const;
    virtual bool Insert(void* object, std::size_t index, const void* element) const;
    virtual bool AppendFromString(void* object, const std::string& text) const;
    virtual bool Append(void* object, const void* element) const;
    virtual bool SetElementFromString(void* object, std::size_t index, const std::string& text) const;
    virtual bool SetElement(void* object, std::size_t index, const void* element) const;
    virtual bool ElementToString(const void* object, std::size_t index, std::string& out) const;
    virtual bool GetElement(const void* object, std::size_t index, void* outElement) const;
    virtual bool RemoveLast(void* object) const;
    virtual bool Resize(void* object, std::size_t count) const;
    virtual bool RemoveAt(void* object, std::size_t index) const;
    virtual bool MoveElementForward(void* object, std::size_t index) const;
    virtual bool MoveElementBackward(void* object, std::size_t index) const;
    virtual std::size_t GetCount(const void* object) const;

    // Resolves the value type, then runs InitFromValueType.
    virtual bool InitValueType();
    // The value's address; a flag field's flags word.
    virtual const void* GetStorageAddress(const void* object) const;

    // False when every byte of a bool-to-double value is 0xFE (never written).
    bool IsValueSet(const void* object) const;
    // Derives editor kind, value kind, step and flags from the value type.
    bool InitFromValueType();

    const std::string& GetName() const { return name_; }
    const std::string& GetGroupPrefix() const { return groupPrefix_; }
    const std::string& GetQualifiedName() const { return qualifiedName_; }
    std::uint32_t GetId() const { return id_; }
    std::uint32_t GetNameHash() const { return nameHash_; }
    std::uint32_t GetKey() const { return key_; }
    std::uint32_t GetFlags() const { return flags_; }
    // A write of the field may change what an object's hit test answers (MarkHitDataField).
    bool MarksHitData() const { return hitData_; }
    // Its value names a sound, or a text key the game shows (MarkSoundNameField, MarkTextKeyField).
    bool NamesSound() const { return namesSound_; }
    // Its class plays the sound it names as a sound script or as an audio file, by the name's
    // ending (MarkSoundFileField); other fields that name a sound play sound scripts only.
    bool PlaysSoundFiles() const { return playsSoundFiles_; }
    bool NamesTextKey() const { return namesTextKey_; }
    std::uint32_t GetBitMask() const { return bitMask_; }
    std::int32_t GetEditorKind() const { return editorKind_; }
    // A reference to an object, or a list of them.
    bool IsObjectReference() const { return (editorKind_ & ~kEditorKindVectorBit) == kEditorKindObjectReference; }
    std::int32_t GetValueKind() const { return valueKind_; }
    float GetStep() const { return step_; }
    std::uint8_t GetPrecision() const { return precision_; }
    std::uint16_t GetOffset() const { return offset_; }
    std::uint16_t GetSecondOffset() const { return secondOffset_; }
    std::uint16_t GetIndex() const { return index_; }
    const std::string& GetEditorGroup() const { return editorGroup_; }
    const std::string& GetDescription() const { return description_; }
    const std::string& GetSecondText() const { return secondText_; }
    const std::string& GetFourthText() const { return fourthText_; }
    ClassListBuilder GetClassListBuilder() const { return classListBuilder_; }
    const TypeRef& GetValueTypeRef() const { return valueType_; }
    std::shared_ptr<CTypeInfo> GetValueType() const { return valueType_.type.lock(); }
    std::shared_ptr<CClassTypeInfo> GetOwnerClass() const { return owner_.lock(); }
    std::shared_ptr<CClassField> GetSelf() const { return self_.lock(); }

    // Factories call this once the field is shared.
    void SetSelf(const std::shared_ptr<CClassField>& self) { self_ = self; }

protected:
    friend class CClassTypeInfo;
    friend std::shared_ptr<CClassField> ApplyFieldFlags(std::shared_ptr<CClassField>, std::uint32_t);
    friend std::shared_ptr<CClassField> SetFieldPrecision(std::shared_ptr<CClassField>, std::uint8_t);
    friend std::shared_ptr<CClassField> SetFieldStep(std::shared_ptr<CClassField>, float);
    friend std::shared_ptr<CClassField> SetFieldExtra(std::shared_ptr<CClassField>, ClassListBuilder);
    friend std::shared_ptr<CClassField> SetFieldDescription(std::shared_ptr<CClassField>, const std::string&);
    friend std::shared_ptr<CClassField> SetFieldSecondText(std::shared_ptr<CClassField>, const std::string&);
    friend std::shared_ptr<CClassField> SetFieldThirdText(std::shared_ptr<CClassField>, const std::string&);
    friend std::shared_ptr<CClassField> MarkHitDataField(std::shared_ptr<CClassField>);
    friend std::shared_ptr<CClassField> MarkSoundNameField(std::shared_ptr<CClassField>);
    friend std::shared_ptr<CClassField> MarkTextKeyField(std::shared_ptr<CClassField>);
    friend std::shared_ptr<CClassField> MarkSoundFileField(std::shared_ptr<CClassField>);

    TypeRef valueType_;
    std::uint32_t flags_ = 0;
    std::int32_t editorKind_ = 0;
    std::int32_t valueKind_ = 0;
    std::uint32_t id_;
    std::uint32_t bitMask_ = 0;
    std::uint32_t nameHash_;
    std::uint32_t key_;
    std::uint32_t fixedStoredSize_ = 0;
    std::int32_t storedElementSize_ = kMeasuredByCall;
    EStoredCopy storedCopy_ = EStoredCopy::None;
    float step_ = 1.0f;
    std::uint16_t offset_;
    std::uint16_t secondOffset_;
    std::uint16_t index_ = 0;
    std::uint8_t precision_ = 2;
    bool hitData_ = false;
    bool namesSound_ = false;
    bool playsSoundFiles_ = false;
    bool namesTextKey_ = false;
    std::string name_;
    std::string groupPrefix_;
    std::string qualifiedName_;
    std::string editorGroup_;
    std::string description_;
    std::string secondText_;
    std::string fourthText_;
    ClassListBuilder classListBuilder_ = nullptr;
    std::weak_ptr<CClassField> self_;
    std::weak_ptr<CClassTypeInfo> owner_;
};

// Member-registration setters: each changes a non-empty field and hands the
// same field on, so a registration chains factory, setters, AddField, setters.
// The string-editor flags (0x4, 0x8, 0x10) only stick once AddField has given
// the field its value kind.
std::shared_ptr<CClassField> ApplyFieldFlags(std::shared_ptr<CClassField> field, std::uint32_t flags);
std::shared_ptr<CClassField> SetFieldPrecision(std::shared_ptr<CClassField> field, std::uint8_t decimals);
std::shared_ptr<CClassField> SetFieldStep(std::shared_ptr<CClassField> field, float step);
std::shared_ptr<CClassField> SetFieldExtra(std::shared_ptr<CClassField> field, ClassListBuilder builder);
std::shared_ptr<CClassField> SetFieldDescription(std::shared_ptr<CClassField> field, const std::string& text);
std::shared_ptr<CClassField> SetFieldSecondText(std::shared_ptr<CClassField> field, const std::string& text);
// The third text is the editor group.
std::shared_ptr<CClassField> SetFieldThirdText(std::shared_ptr<CClassField> field, const std::string& text);
// For a field whose stored value a hit test reads: its writes move the hit-data stamp
// (hit_data_stamp.h). Writes of other fields leave the input search's copies standing.
std::shared_ptr<CClassField> MarkHitDataField(std::shared_ptr<CClassField> field);
// For a text field that names a sound the game plays, or a text key it shows, while its
// editor stays the plain one (no file-name or key flag): the tools that list what a game
// uses read its value, each element of a list, as such a name. Nothing else changes.
std::shared_ptr<CClassField> MarkSoundNameField(std::shared_ptr<CClassField> field);
std::shared_ptr<CClassField> MarkTextKeyField(std::shared_ptr<CClassField> field);
// For a sound field its class plays by the name's ending (a ".snd" as a sound script, any other
// name as an audio file); the data check warns of an audio file only in the other sound fields.
std::shared_ptr<CClassField> MarkSoundFileField(std::shared_ptr<CClassField> field);

// Remembers one field by id, for the field-changed hooks.
class CFieldHandle {
public:
    void Assign(const std::shared_ptr<CClassField>& field);
    bool Matches(const std::shared_ptr<CClassField>& field) const;
    bool Matches(const CClassField* field) const;
    // The field while it exists.
    std::shared_ptr<CClassField> Get() const { return field_.lock(); }

private:
    std::weak_ptr<CClassField> field_;
    std::uint32_t id_ = 0;
};

// The id the next field description will take: the number handed out so far plus 1.
std::uint32_t NextFieldId();

} // namespace Velto
