#pragma once
// Property views: one registered field of one reflected object, read and
// written in any basic type, as text, or element by element, with the field's
// editor information. Every change made through a view notifies the object.
// A view holds its object and field weakly; once either is gone every
// operation answers its default and changes nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/kyve_guid.h"
#include "core/math_types.h"

namespace Velto {

class CClassField;
class CGuidReplacer;
class CRttiClass;
class CTypeInfo;
class IVariant;

class IProperty {
public:
    virtual ~IProperty() = default;

    virtual std::shared_ptr<CRttiClass> GetObject() const = 0;
    virtual std::size_t GetPropertyCount() const = 0;
    virtual std::shared_ptr<IProperty> GetPropertyAt(std::size_t index) const = 0;
    virtual std::string GetName() const = 0;
    virtual std::int32_t GetEditorKind() const = 0;
    // The editor group ("Logic", "Graphics", ...).
    virtual std::string GetThirdText() const = 0;
    // The group prefix of the qualified name.
    virtual std::string GetGroup() const = 0;
    virtual std::string GetObjectClassName() const = 0;
    virtual std::string GetDescription() const = 0;
    virtual std::string GetQualifiedName() const = 0;

    // Typed reads: the value converted to the type; false (out untouched) when
    // it does not convert or the view is inert.
    virtual bool GetColor(color& out) const = 0;
    virtual bool GetQuaternion(quaternion& out) const = 0;
    virtual bool GetVec3(vec3& out) const = 0;
    virtual bool GetVec2(vec2& out) const = 0;
    virtual bool GetGuid(KYVE_GUID& out) const = 0;
    virtual bool GetString(std::string& out) const = 0;
    virtual bool GetDouble(double& out) const = 0;
    virtual bool GetFloat(float& out) const = 0;
    virtual bool GetUInt(std::uint32_t& out) const = 0;
    virtual bool GetInt(std::int32_t& out) const = 0;
    virtual bool GetBool(bool& out) const = 0;

    // Typed writes: true when the value is now the given one (also when it
    // already was, which writes and notifies nothing).
    virtual bool SetColor(const color& value) = 0;
    virtual bool SetQuaternion(const quaternion& value) = 0;
    virtual bool SetVec3(const vec3& value) = 0;
    virtual bool SetVec2(const vec2& value) = 0;
    virtual bool SetGuid(const KYVE_GUID& value) = 0;
    virtual bool SetString(const std::string& value) = 0;
    virtual bool SetStringFromChars(const char* value) = 0;
    virtual bool SetDouble(double value) = 0;
    virtual bool SetFloat(float value) = 0;
    virtual bool SetUInt(std::uint32_t value) = 0;
    virtual bool SetInt(std::int32_t value) = 0;
    virtual bool SetBool(bool value) = 0;
    virtual bool SetVariant(const std::shared_ptr<IVariant>& variant) = 0;

    // Element operations of vector fields. The typed forms need the caller's
    // value kind to be the field's; the GUID forms need a vector of references.
    virtual bool GetElementGuid(std::size_t index, KYVE_GUID& out) const = 0;
    virtual bool GetElement(std::size_t index, void* outElement, std::int32_t expectedKind) const = 0;
    virtual bool GetElementText(std::size_t index, std::string& out) const = 0;
    virtual bool SetElementGuid(std::size_t index, const KYVE_GUID& guid) = 0;
    virtual bool SetElement(std::size_t index, const void* element, std::int32_t expectedKind) = 0;
    virtual bool SetElementText(std::size_t index, const std::string& text) = 0;
    virtual bool InsertElementGuid(std::size_t index, const KYVE_GUID& guid) = 0;
    virtual bool InsertElement(std::size_t index, const void* element, std::int32_t expectedKind) = 0;
    virtual bool InsertDefaultElement(std::size_t index) = 0;
    virtual bool RemoveElementAt(std::size_t index) = 0;
    virtual bool MoveElementForward(std::size_t index) = 0;
    virtual bool MoveElementBackward(std::size_t index) = 0;
    virtual bool ResizeElements(std::size_t count) = 0;
    virtual bool RemoveLastElement() = 0;

    // String fields with editor flag 0x4, 0x10, 0x8.
    virtual bool IsStringWithFlag4() const = 0;
    virtual bool IsStringWithFlag16() const = 0;
    virtual bool IsStringWithFlag8() const = 0;
    virtual bool HasFlags(std::uint32_t mask) const = 0;
    virtual bool IsVector() const = 0;
    virtual std::uint32_t GetFlags() const = 0;
    virtual std::int32_t GetValueKind() const = 0;
    virtual std::shared_ptr<CClassField> GetField() const = 0;
    // A variant owning a copy of the current value.
    virtual std::shared_ptr<IVariant> GetVariant() const = 0;
    virtual void NotifyChanged() = 0;
    // A relevance hint for an editor's view of the property; the run-time views ignore it.
    virtual void SetInactive(bool) {}
    virtual std::size_t GetElementCount() const = 0;
    // The whole value from its text form; false when nothing was written.
    virtual bool SetText(const std::string& text) = 0;
    virtual std::int32_t GetIntValue() const = 0;
    virtual float GetFloatValue() const = 0;
    virtual double GetDoubleValue() const = 0;
    virtual bool GetBoolValue() const = 0;
    virtual std::string GetText() const = 0;
    // The value in this thread's buffer, overwritten by the next call.
    virtual const KYVE_GUID* GetGuidValue() const = 0;
    virtual vec2 GetVec2Value() const = 0;
    virtual vec3 GetVec3Value() const = 0;
    virtual quaternion* GetQuaternionValue(quaternion* out) const = 0;
    virtual color GetColorValue() const = 0;
    virtual bool HasFirstFlag() const = 0;
    virtual std::uint8_t GetPrecision() const = 0;
    virtual float GetStep() const = 0;
    // Degrees per radian as the editor shows angle fields (flag 0x2): 180 / 3.14.
    virtual float GetDisplayScale() const = 0;
    virtual std::string GetSecondText() const = 0;
    virtual bool IsDefault() const = 0;
    virtual std::string GetFourthText() const = 0;
    // Reference fields: whether the type is of the kind of the referenced class.
    virtual bool AcceptsType(const std::shared_ptr<CTypeInfo>& type) const = 0;
    virtual std::shared_ptr<CTypeInfo> GetReferencedType() const = 0;
};

// The base of the field views: the object and field held weakly, and the
// answers of a view that offers nothing of its own.
class cFieldPropertyBase : public IProperty {
public:
    cFieldPropertyBase(const CRttiClass& object, const std::shared_ptr<CClassField>& field);

    std::shared_ptr<CRttiClass> GetObject() const override;
    std::size_t GetPropertyCount() const override { return 0; }
    std::shared_ptr<IProperty> GetPropertyAt(std::size_t) const override { return nullptr; }
    std::string GetName() const override;
    std::int32_t GetEditorKind() const override;
    std::string GetThirdText() const override;
    std::string GetGroup() const override;
    std::string GetObjectClassName() const override;
    std::string GetDescription() const override;
    std::string GetQualifiedName() const override;

    bool GetColor(color&) const override { return false; }
    bool GetQuaternion(quaternion&) const override { return false; }
    bool GetVec3(vec3&) const override { return false; }
    bool GetVec2(vec2&) const override { return false; }
    bool GetGuid(KYVE_GUID&) const override { return false; }
    bool GetString(std::string&) const override { return false; }
    bool GetDouble(double&) const override { return false; }
    bool GetFloat(float&) const override { return false; }
    bool GetUInt(std::uint32_t&) const override { return false; }
    bool GetInt(std::int32_t&) const override { return false; }
    bool GetBool(bool&) const override { return false; }

    bool SetColor(const color&) override { return false; }
    bool SetQuaternion(const quaternion&) override { return false; }
    bool SetVec3(const vec3&) override { return false; }
    bool SetVec2(const vec2&) override { return false; }
    bool SetGuid(const KYVE_GUID&) override { return false; }
    bool SetString(const std::string&) override { return false; }
    bool SetStringFromChars(const char* value) override;
    bool SetDouble(double) override { return false; }
    bool SetFloat(float) override { return false; }
    bool SetUInt(std::uint32_t) override { return false; }
    bool SetInt(std::int32_t) override { return false; }
    bool SetBool(bool) override { return false; }
    bool SetVariant(const std::shared_ptr<IVariant>&) override { return false; }

    bool GetElementGuid(std::size_t, KYVE_GUID&) const override { return false; }
    bool GetElement(std::size_t, void*, std::int32_t) const override { return false; }
    bool GetElementText(std::size_t, std::string&) const override { return false; }
    bool SetElementGuid(std::size_t, const KYVE_GUID&) override { return false; }
    bool SetElement(std::size_t, const void*, std::int32_t) override { return false; }
    bool SetElementText(std::size_t, const std::string&) override { return false; }
    bool InsertElementGuid(std::size_t, const KYVE_GUID&) override { return false; }
    bool InsertElement(std::size_t, const void*, std::int32_t) override { return false; }
    bool InsertDefaultElement(std::size_t) override { return false; }
    bool RemoveElementAt(std::size_t) override { return false; }
    bool MoveElementForward(std::size_t) override { return false; }
    bool MoveElementBackward(std::size_t) override { return false; }
    bool ResizeElements(std::size_t) override { return false; }
    bool RemoveLastElement() override { return false; }

    bool IsStringWithFlag4() const override;
    bool IsStringWithFlag16() const override;
    bool IsStringWithFlag8() const override;
    bool HasFlags(std::uint32_t mask) const override;
    bool IsVector() const override;
    std::uint32_t GetFlags() const override;
    std::int32_t GetValueKind() const override;
    std::shared_ptr<CClassField> GetField() const override;
    std::shared_ptr<IVariant> GetVariant() const override { return nullptr; }
    void NotifyChanged() override;
    std::size_t GetElementCount() const override { return 0; }
    bool SetText(const std::string&) override { return false; }
    std::int32_t GetIntValue() const override;
    float GetFloatValue() const override;
    double GetDoubleValue() const override;
    bool GetBoolValue() const override;
    std::string GetText() const override { return std::string(); }
    const KYVE_GUID* GetGuidValue() const override;
    vec2 GetVec2Value() const override;
    vec3 GetVec3Value() const override;
    quaternion* GetQuaternionValue(quaternion* out) const override;
    color GetColorValue() const override;
    bool HasFirstFlag() const override;
    std::uint8_t GetPrecision() const override;
    float GetStep() const override;
    float GetDisplayScale() const override;
    std::string GetSecondText() const override;
    bool IsDefault() const override;
    std::string GetFourthText() const override;
    bool AcceptsType(const std::shared_ptr<CTypeInfo>& type) const override;
    std::shared_ptr<CTypeInfo> GetReferencedType() const override;

    // The field's text form of the object's value.
    virtual bool GetTextInto(std::string& out) const;
    // The object is still alive.
    virtual bool IsValid() const;
    // Another field view of the same field whose object's value is equal.
    virtual bool Equals(const std::shared_ptr<IProperty>& other) const;
    virtual bool RemapReferences(const CGuidReplacer& replacer);
    virtual bool InsertElementText(std::size_t, const std::string&) { return false; }

    void SetSelf(const std::shared_ptr<cFieldPropertyBase>& self) { self_ = self; }

protected:
    // The object, its field and the object's start while both are alive.
    struct Target {
        std::shared_ptr<CRttiClass> object;
        std::shared_ptr<CClassField> field;
        void* start = nullptr;
        explicit operator bool() const { return start != nullptr; }
    };
    Target Lock() const;
    void Notify(const Target& target) const;
    static std::uint32_t TagOf(const Target& target);

private:
    std::weak_ptr<cFieldPropertyBase> self_;
    std::weak_ptr<CRttiClass> object_;
    std::weak_ptr<CClassField> field_;
};

// A view of a single-valued field; typed reads go through the variant the
// field made over the object's storage.
class cFieldProperty final : public cFieldPropertyBase {
public:
    cFieldProperty(const CRttiClass& object, const std::shared_ptr<CClassField>& field);

    bool GetColor(color& out) const override;
    bool GetQuaternion(quaternion& out) const override;
    bool GetVec3(vec3& out) const override;
    bool GetVec2(vec2& out) const override;
    bool GetGuid(KYVE_GUID& out) const override;
    bool GetString(std::string& out) const override;
    bool GetDouble(double& out) const override;
    bool GetFloat(float& out) const override;
    bool GetUInt(std::uint32_t& out) const override;
    bool GetInt(std::int32_t& out) const override;
    bool GetBool(bool& out) const override;

    bool SetColor(const color& value) override;
    bool SetQuaternion(const quaternion& value) override;
    bool SetVec3(const vec3& value) override;
    bool SetVec2(const vec2& value) override;
    bool SetGuid(const KYVE_GUID& value) override;
    bool SetString(const std::string& value) override;
    bool SetDouble(double value) override;
    bool SetFloat(float value) override;
    bool SetUInt(std::uint32_t value) override;
    bool SetInt(std::int32_t value) override;
    bool SetBool(bool value) override;
    bool SetVariant(const std::shared_ptr<IVariant>& variant) override;

    std::shared_ptr<IVariant> GetVariant() const override;
    // The write's own answer: false when the object is gone or the text does
    // not convert to the field's type.
    bool SetText(const std::string& text) override;
    std::string GetText() const override;

    // Nothing is written (and nobody notified) when the value already equals it.
    bool SetFromVariant(const IVariant& variant);

private:
    template <class Read>
    bool ReadThroughVariant(Read read) const;

    std::shared_ptr<IVariant> variant_;
};

class cVectorFieldProperty final : public cFieldPropertyBase {
public:
    using cFieldPropertyBase::cFieldPropertyBase;

    bool GetElementGuid(std::size_t index, KYVE_GUID& out) const override;
    bool GetElement(std::size_t index, void* outElement, std::int32_t expectedKind) const override;
    bool GetElementText(std::size_t index, std::string& out) const override;
    bool SetElementGuid(std::size_t index, const KYVE_GUID& guid) override;
    bool SetElement(std::size_t index, const void* element, std::int32_t expectedKind) override;
    bool SetElementText(std::size_t index, const std::string& text) override;
    bool InsertElementGuid(std::size_t index, const KYVE_GUID& guid) override;
    bool InsertElement(std::size_t index, const void* element, std::int32_t expectedKind) override;
    bool InsertDefaultElement(std::size_t index) override;
    bool RemoveElementAt(std::size_t index) override;
    bool MoveElementForward(std::size_t index) override;
    bool MoveElementBackward(std::size_t index) override;
    bool ResizeElements(std::size_t count) override;
    bool RemoveLastElement() override;
    bool InsertElementText(std::size_t index, const std::string& text) override;

    std::size_t GetElementCount() const override;
    bool SetText(const std::string& text) override;
    std::string GetText() const override;

private:
    // Runs a change on the locked vector and notifies the object when it succeeded.
    template <class Change>
    bool Modify(Change change);
};

// A vector view for a vector field, else a single view over the field's variant.
std::shared_ptr<IProperty> CreateFieldProperty(const CRttiClass& object, const std::shared_ptr<CClassField>& field);

} // namespace Velto
