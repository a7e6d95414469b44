#pragma once
// Test doubles of the typed fields, function and trigger definitions, which
// later layers of the reflection system provide for real.
#include "reflection/class_field.h"
#include "reflection/field_offset.h"
#include "reflection/function_def.h"
#include "reflection/function_type.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger_def.h"
#include "reflection/type_info.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// A field of one plain value of type T stored at its offset.
template <class T>
class TestField : public CClassField {
public:
    TestField(std::string group, std::string name, std::uint16_t offset, PlainType type, std::uint32_t qualifiers,
              bool isVector)
        : CClassField(std::move(group), std::move(name), offset, 0), type_(type), qualifiers_(qualifiers),
          isVector_(isVector) {}

    bool InitValueType() override {
        valueType_.type = GetPlainType(type_);
        valueType_.qualifiers = qualifiers_;
        if (valueType_.type.expired())
            return false;
        return InitFromValueType();
    }
    bool IsVector() const override { return isVector_; }
    bool IsDefault(const void* object) const override { return Value(object) == default_; }
    bool CaptureDefault(const void* prototype) override {
        if (prototype == nullptr)
            return false;
        default_ = Value(prototype);
        return true;
    }
    const void* GetStorageAddress(const void* object) const override {
        return static_cast<const char*>(object) + offset_;
    }
    const T& Value(const void* object) const { return *static_cast<const T*>(GetStorageAddress(object)); }
    const T& Default() const { return default_; }

private:
    PlainType type_;
    std::uint32_t qualifiers_;
    bool isVector_;
    T default_{};
};

template <class T>
std::shared_ptr<CClassField> MakeField(const std::string& group, const std::string& name, std::uint16_t offset,
                                       PlainType type, std::uint32_t qualifiers = 0, bool isVector = false) {
    auto field = std::make_shared<TestField<T>>(group, name, offset, type, qualifiers, isVector);
    field->SetSelf(field);
    return field;
}

// A field whose value type never resolves, as a typed field of an unknown type.
class UnresolvedField : public CClassField {
public:
    using CClassField::CClassField;
    bool InitValueType() override { return false; }
};

inline TypeRef RefTo(PlainType type, std::uint32_t qualifiers = 0) {
    TypeRef ref;
    ref.qualifiers = qualifiers;
    ref.type = GetPlainType(type);
    return ref;
}

inline std::shared_ptr<CFunctionType> SignatureOf(PlainType result, const std::vector<PlainType>& arguments) {
    std::vector<TypeRef> refs;
    for (PlainType argument : arguments)
        refs.push_back(RefTo(argument));
    return GetFunctionType(RefTo(result), refs.data(), static_cast<int>(refs.size()));
}

// A function of void result and the given argument types.
class TestFunctionDef : public CFunctionDef {
public:
    TestFunctionDef(std::string name, std::vector<PlainType> arguments)
        : CFunctionDef(std::move(name), 0), arguments_(std::move(arguments)) {}

    bool Initialize() override {
        functionType_ = SignatureOf(PlainType::Void, arguments_);
        if (!functionType_)
            return false;
        argumentCount_ = static_cast<std::int32_t>(arguments_.size());
        signatureText_ = name_ + "/" + std::to_string(argumentCount_);
        for (PlainType argument : arguments_)
            signatureText_ += ":" + GetPlainType(argument)->GetName();
        initialised_ = true;
        return true;
    }

private:
    std::vector<PlainType> arguments_;
};

inline std::shared_ptr<CFunctionDef> MakeFunction(const std::string& name, std::vector<PlainType> arguments) {
    auto definition = std::make_shared<TestFunctionDef>(name, std::move(arguments));
    definition->SetSelf(definition);
    return definition;
}

class TestTriggerDef : public CTriggerDef {
public:
    using CTriggerDef::CTriggerDef;
    bool InitSignature() override {
        functionType_ = SignatureOf(PlainType::Void, {});
        return functionType_ != nullptr;
    }
};

inline std::shared_ptr<CTriggerDef> MakeTrigger(const std::string& name) {
    auto definition = std::make_shared<TestTriggerDef>(name);
    definition->SetSelf(definition);
    return definition;
}

// Declares what VELTO_RTTI_CLASS defines.
#define VELTO_TEST_CLASS_BODY()                                                                  \
public:                                                                                          \
    static const std::shared_ptr<::Velto::CClassTypeInfo>& StaticClassInfo();                           \
    const std::shared_ptr<::Velto::CClassTypeInfo>& GetClassTypeInfo() const override;                  \
    static bool RegisterMembers(const std::shared_ptr<::Velto::CClassTypeInfo>& classInfo)

} // namespace Velto::Test
