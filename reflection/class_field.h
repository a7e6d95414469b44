#pragma once
// One registered field of a reflected class: names, hashes, flags, editor
// texts and where the value lies in an object. Typed fields derive from it.
#include "reflection/type_ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CClassTypeInfo;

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

// Fills a drop-down with the names of the classes a field offers; kept, never
// called here.
class CDropDownList;
using ClassListBuilder = void (*)(CDropDownList* list);

class CClassField {
public:
    CClassField(std::string groupPrefix, std::string name, std::uint16_t offset, std::uint16_t secondOffset);
    virtual ~CClassField();
    CClassField(const CClassField&) = delete;
    CClassField& operator=(const CClassField&) = delete;

    // object is the start of an object of the owning class.
    virtual bool IsVector() const { return false; }
    virtual bool IsDefault(const void* object) const;
    virtual bool CaptureDefault(const void* prototype);
    // Resolves the value type, then runs InitFromValueType.
    virtual bool InitValueType();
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
    std::uint32_t GetBitMask() const { return bitMask_; }
    std::int32_t GetEditorKind() const { return editorKind_; }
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

    TypeRef valueType_;
    std::uint32_t flags_ = 0;
    std::int32_t editorKind_ = 0;
    std::int32_t valueKind_ = 0;
    std::uint32_t id_;
    std::uint32_t bitMask_ = 0;
    std::uint32_t nameHash_;
    std::uint32_t key_;
    float step_ = 1.0f;
    std::uint16_t offset_;
    std::uint16_t secondOffset_;
    std::uint16_t index_ = 0;
    std::uint8_t precision_ = 2;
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

// Remembers one field by id, for the field-changed hooks.
class CFieldHandle {
public:
    void Assign(const std::shared_ptr<CClassField>& field);
    bool Matches(const std::shared_ptr<CClassField>& field) const;
    bool Matches(const CClassField* field) const;

private:
    std::weak_ptr<CClassField> field_;
    std::uint32_t id_ = 0;
};

} // namespace Velto
