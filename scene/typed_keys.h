#pragma once
// The typed key frames: each holds one value after the CKey fields and
// answers the getter, the try-getter, capture, apply and comparison of its
// type. Bool keys always hold; string keys know only hold and step at half.
#include "scene/key.h"

#include <string>

namespace Velto {

#define VELTO_KEY_CLASS_BODY                                                          \
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();                  \
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;         \
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo)

// The operations every valued key gives for its own type.
#define VELTO_KEY_VALUE_OPERATIONS                                                                         \
    void CaptureValue(const std::shared_ptr<IProperty>& property) override;                                \
    void ApplyValue(const std::shared_ptr<IProperty>& property) override;                                  \
    bool IsEqualValue(const CKey& other) const override;                                                   \
    void ApplyInterpolated(const std::shared_ptr<IProperty>& property, const std::vector<CKey*>& keys,     \
                           std::uint32_t index, double t) override;                                        \
    void ApplyBetween(const std::shared_ptr<IProperty>& property, const CKey* next, double t) override

class CKeyColor : public CKey {
public:
    VELTO_KEY_CLASS_BODY;
    VELTO_KEY_VALUE_OPERATIONS;
    bool TryGetColor(color& out) const override;
    const color& GetColor() const override { return value_; }

protected:
    color value_{1.0f, 1.0f, 1.0f, 1.0f};
};

class CKeyVec2 : public CKey {
public:
    VELTO_KEY_CLASS_BODY;
    VELTO_KEY_VALUE_OPERATIONS;
    bool TryGetVec2(vec2& out) const override;
    const vec2& GetVec2() const override { return value_; }
    virtual vec2& GetValueRef() { return value_; }
    // Stores and notifies "Position" only when the value differs.
    virtual void SetValue(const vec2& value);

protected:
    vec2 value_{};
};

class CKeyVec3 : public CKey {
public:
    VELTO_KEY_CLASS_BODY;
    VELTO_KEY_VALUE_OPERATIONS;
    bool TryGetVec3(vec3& out) const override;
    const vec3& GetVec3() const override { return value_; }

protected:
    vec3 value_{};
};

// The float family's value and operations; registers no field, so its value
// is neither saved nor edited.
class CKeyBaseFloat : public CKey {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    VELTO_KEY_VALUE_OPERATIONS;
    bool TryGetFloat(float& out) const override;
    float GetFloat() const final { return value_; }

protected:
    float value_ = 0.0f;
};

class CKeyFloat : public CKeyBaseFloat {
public:
    VELTO_KEY_CLASS_BODY;
    void CaptureValue(const std::shared_ptr<IProperty>& property) override;
};

// Radians, interpolated exactly like a float: no wrap-around at a full turn.
class CKeyAngle : public CKeyBaseFloat {
public:
    VELTO_KEY_CLASS_BODY;
    void CaptureValue(const std::shared_ptr<IProperty>& property) override;
};

class CKeyBool : public CKey {
public:
    VELTO_KEY_CLASS_BODY;
    VELTO_KEY_VALUE_OPERATIONS;
    bool TryGetBool(bool& out) const override;
    bool GetBool() const override { return value_; }
    void OnCreated(bool createdWhileLoading) override;

protected:
    bool value_ = false;
};

// No track writes a rotation; these keys act only through their own operations.
class CKeyQuaternion : public CKey {
public:
    VELTO_KEY_CLASS_BODY;
    VELTO_KEY_VALUE_OPERATIONS;
    const quaternion& GetQuaternion() const override { return value_; }

protected:
    quaternion value_{0.0f, 0.0f, 0.0f, 1.0f};
};

class CKeyString : public CKey {
public:
    VELTO_KEY_CLASS_BODY;
    VELTO_KEY_VALUE_OPERATIONS;
    bool TryGetString(std::string& out) const override;
    const std::string& GetString() const override { return value_; }
    void OnCreated(bool createdWhileLoading) override;

protected:
    std::string value_;
};

// A key without a value: its event group "OnFire" runs when a fire-actions
// track passes it.
class CKeyFireAction : public CKey {
public:
    VELTO_KEY_CLASS_BODY;
};

#undef VELTO_KEY_VALUE_OPERATIONS
#undef VELTO_KEY_CLASS_BODY

} // namespace Velto
