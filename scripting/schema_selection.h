#pragma once
// Several reflected objects shown as one for editing: the selection offers the fields of the
// deepest class all its objects share, each as a property selection that reads from the
// first object and writes to all of them. The editor's multi-selection; the game itself
// never makes one. The engine core hands out new, empty selections.
#include "core/kyve_guid.h"
#include "reflection/field_property.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Velto {

class CClassField;
class CClassTypeInfo;
class CFunctionDef;
class CFunctionType;
class CRttiClass;
class CTrigger;
class CTriggerDef;
class CHierarchyObject;
class IHierarchy;

// One field of every selected object. Reads go to the first property, writes to every
// property in order and answer the last one's result; an empty selection reads neutral
// values and writes nothing.
class CPropertySelection final : public IProperty {
public:
    // The view of one object's field; its field gives the field class when it is the first.
    void AddProperty(const std::shared_ptr<IProperty>& property);
    // Drops the views of that object, and those whose object is gone.
    void RemovePropertiesOf(const CRttiClass* object);
    std::shared_ptr<CClassTypeInfo> GetFieldClass() const { return fieldClass_.lock(); }
    // At least two views, and one after the first holds another value than the first.
    bool ValuesDiffer() const;

    std::shared_ptr<CRttiClass> GetObject() const override { return nullptr; }
    std::size_t GetPropertyCount() const override { return properties_.size(); }
    std::shared_ptr<IProperty> GetPropertyAt(std::size_t index) const override;
    std::string GetName() const override;
    std::int32_t GetEditorKind() const override;
    std::string GetThirdText() const override;
    std::string GetGroup() const override;
    std::string GetObjectClassName() const override;
    std::string GetDescription() const override;
    std::string GetQualifiedName() const override;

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
    bool SetStringFromChars(const char* value) override;
    bool SetDouble(double value) override;
    bool SetFloat(float value) override;
    bool SetUInt(std::uint32_t value) override;
    bool SetInt(std::int32_t value) override;
    bool SetBool(bool value) override;
    // The first property only.
    bool SetVariant(const std::shared_ptr<IVariant>& variant) override;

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

    bool IsStringWithFlag4() const override;
    bool IsStringWithFlag16() const override;
    bool IsStringWithFlag8() const override;
    bool HasFlags(std::uint32_t mask) const override;
    bool IsVector() const override;
    std::uint32_t GetFlags() const override;
    std::int32_t GetValueKind() const override;
    std::shared_ptr<CClassField> GetField() const override;
    std::shared_ptr<IVariant> GetVariant() const override;
    void NotifyChanged() override;
    // -1 (all bits set) when empty.
    std::size_t GetElementCount() const override;
    bool SetText(const std::string& text) override;
    std::int32_t GetIntValue() const override;
    float GetFloatValue() const override;
    double GetDoubleValue() const override;
    bool GetBoolValue() const override;
    std::string GetText() const override;
    const KYVE_GUID* GetGuidValue() const override;
    vec2 GetVec2Value() const override;
    vec3 GetVec3Value() const override;
    quaternion* GetQuaternionValue(quaternion* out) const override;
    color GetColorValue() const override;
    // True when any property answers true.
    bool HasFirstFlag() const override;
    std::uint8_t GetPrecision() const override;
    // 0.1 when empty.
    float GetStep() const override;
    // 1 when empty.
    float GetDisplayScale() const override;
    std::string GetSecondText() const override;
    // True when every property answers true (also when empty).
    bool IsDefault() const override;
    std::string GetFourthText() const override;
    // True when every property accepts the type (also when empty).
    bool AcceptsType(const std::shared_ptr<CTypeInfo>& type) const override;
    std::shared_ptr<CTypeInfo> GetReferencedType() const override;

private:
    const IProperty* First() const { return properties_.empty() ? nullptr : properties_.front().get(); }
    template <class Write>
    bool WriteAll(Write write);

    std::vector<std::shared_ptr<IProperty>> properties_;
    std::weak_ptr<CClassTypeInfo> fieldClass_;
    std::mutex lock_;
};

// The reflected-object operations a selection answers, then its own.
class ISchemaSelection {
public:
    virtual ~ISchemaSelection() = default;

    virtual const KYVE_GUID& GetGuid() const = 0;
    virtual std::size_t GetPropertyCount() const = 0;
    virtual std::shared_ptr<IProperty> GetProperty(std::size_t index) const = 0;
    virtual std::shared_ptr<IProperty> FindProperty(const std::string& name, const std::string& group) const = 0;
    virtual std::string GetName() const = 0;
    virtual const std::string& GetClassName() const = 0;
    virtual const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const = 0;
    virtual bool IsKindOf(const CClassTypeInfo* classInfo) const = 0;
    virtual std::size_t GetFunctionCount() const = 0;
    virtual std::shared_ptr<CFunctionDef> GetFunction(std::size_t index) const = 0;
    virtual std::shared_ptr<CFunctionDef> FindFunction(const std::string& name) const = 0;
    virtual std::shared_ptr<CFunctionDef> FindFunctionOfType(const std::string& name,
                                                             const CFunctionType* type) const = 0;
    virtual std::size_t GetTriggerDefCount() const = 0;
    virtual std::shared_ptr<CTriggerDef> GetTriggerDef(std::size_t index) const = 0;
    // A selection has no triggers of its own.
    virtual std::size_t GetTriggerCount() const = 0;
    virtual std::shared_ptr<CTrigger> GetTrigger(std::size_t index) const = 0;
    virtual std::shared_ptr<CTrigger> FindTrigger(const std::string& name) const = 0;
    virtual std::shared_ptr<CTrigger> GetOrCreateTrigger(const std::string& name) = 0;
    virtual int FireTrigger(const std::string& name) = 0;
    virtual bool ConnectTrigger(const std::string& triggerName, const std::shared_ptr<CRttiClass>& target,
                                const std::string& functionName, bool flag) = 0;
    virtual bool DisconnectTrigger(const std::string& triggerName, const std::shared_ptr<CRttiClass>& target,
                                   const std::string& functionName) = 0;
    virtual bool RemoveTrigger(const std::string& name) = 0;
    // Answered by the first live object.
    virtual bool ListFunctionsOfType(const CFunctionType* type, std::vector<std::string>& names) = 0;
    virtual bool ListFunctionsForTriggerDef(const std::shared_ptr<CTriggerDef>& definition,
                                            std::vector<std::string>& names) = 0;
    virtual bool ListFunctionsForTrigger(const std::shared_ptr<CTrigger>& trigger,
                                         std::vector<std::string>& names) = 0;
    virtual bool ListTriggersForFunction(const std::shared_ptr<CFunctionDef>& definition,
                                         std::vector<std::string>& names) = 0;
    virtual bool IsSameClassAs(const CRttiClass* object) const = 0;
    virtual std::shared_ptr<IHierarchy> GetHierarchy() const = 0;
    virtual std::shared_ptr<CHierarchyObject> GetSelf() const = 0;

    virtual std::size_t GetObjectCount() const = 0;
    // Empty past the end and for an object that has died.
    virtual std::shared_ptr<CRttiClass> GetObject(std::size_t index) const = 0;
    virtual void AddObject(const std::shared_ptr<CRttiClass>& object) = 0;
    virtual void RemoveObject(const std::shared_ptr<CRttiClass>& object) = 0;
    virtual void ClearSelection() = 0;
    // Waits for any holder of the selection's lock.
    virtual void Synchronize() = 0;
    virtual const KYVE_GUID& GetZeroGuid() const = 0;
    virtual std::shared_ptr<CRttiClass> GetNothing() const = 0;
};

class CSchemaSelection final : public ISchemaSelection {
public:
    // A new, empty selection that knows its own weak pointer.
    static std::shared_ptr<CSchemaSelection> Create();

    const KYVE_GUID& GetGuid() const override;
    std::size_t GetPropertyCount() const override { return properties_.size(); }
    std::shared_ptr<IProperty> GetProperty(std::size_t index) const override;
    std::shared_ptr<IProperty> FindProperty(const std::string& name, const std::string& group) const override;
    std::string GetName() const override { return std::string(); }
    const std::string& GetClassName() const override;
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool IsKindOf(const CClassTypeInfo* classInfo) const override;
    std::size_t GetFunctionCount() const override;
    std::shared_ptr<CFunctionDef> GetFunction(std::size_t index) const override;
    std::shared_ptr<CFunctionDef> FindFunction(const std::string& name) const override;
    std::shared_ptr<CFunctionDef> FindFunctionOfType(const std::string& name, const CFunctionType* type) const override;
    std::size_t GetTriggerDefCount() const override;
    std::shared_ptr<CTriggerDef> GetTriggerDef(std::size_t index) const override;
    std::size_t GetTriggerCount() const override { return 0; }
    std::shared_ptr<CTrigger> GetTrigger(std::size_t) const override { return nullptr; }
    std::shared_ptr<CTrigger> FindTrigger(const std::string&) const override { return nullptr; }
    std::shared_ptr<CTrigger> GetOrCreateTrigger(const std::string&) override { return nullptr; }
    int FireTrigger(const std::string&) override { return 0; }
    bool ConnectTrigger(const std::string&, const std::shared_ptr<CRttiClass>&, const std::string&, bool) override {
        return false;
    }
    bool DisconnectTrigger(const std::string&, const std::shared_ptr<CRttiClass>&, const std::string&) override {
        return false;
    }
    bool RemoveTrigger(const std::string&) override { return false; }
    bool ListFunctionsOfType(const CFunctionType* type, std::vector<std::string>& names) override;
    bool ListFunctionsForTriggerDef(const std::shared_ptr<CTriggerDef>& definition,
                                    std::vector<std::string>& names) override;
    bool ListFunctionsForTrigger(const std::shared_ptr<CTrigger>& trigger, std::vector<std::string>& names) override;
    bool ListTriggersForFunction(const std::shared_ptr<CFunctionDef>& definition,
                                 std::vector<std::string>& names) override;
    bool IsSameClassAs(const CRttiClass*) const override { return false; }
    std::shared_ptr<IHierarchy> GetHierarchy() const override { return nullptr; }
    std::shared_ptr<CHierarchyObject> GetSelf() const override { return nullptr; }

    std::size_t GetObjectCount() const override { return objects_.size(); }
    std::shared_ptr<CRttiClass> GetObject(std::size_t index) const override;
    void AddObject(const std::shared_ptr<CRttiClass>& object) override;
    void RemoveObject(const std::shared_ptr<CRttiClass>& object) override;
    void ClearSelection() override;
    void Synchronize() override;
    const KYVE_GUID& GetZeroGuid() const override;
    std::shared_ptr<CRttiClass> GetNothing() const override { return nullptr; }

    std::shared_ptr<CPropertySelection> GetPropertySelection(std::size_t index) const;

private:
    CSchemaSelection() = default;

    // Computed when needed and kept until the object list changes; empty when the live
    // objects share no class.
    const std::shared_ptr<CClassTypeInfo>& CommonClass() const;
    void ForgetCommonClass() const { commonClass_.reset(); }
    // The first live object, after the dead ones were dropped.
    std::shared_ptr<CRttiClass> FirstLiveObject();
    std::shared_ptr<CPropertySelection> MakeSelectionOf(const std::shared_ptr<CClassField>& field) const;

    std::weak_ptr<CSchemaSelection> self_;
    mutable std::shared_ptr<CClassTypeInfo> commonClass_;
    std::vector<std::weak_ptr<CRttiClass>> objects_;
    std::vector<std::shared_ptr<CPropertySelection>> properties_;
    std::mutex lock_;
};

} // namespace Velto
