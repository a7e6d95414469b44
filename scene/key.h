#pragma once
// CKey: a key frame of a track: the time its value applies, the blend mode
// that carries the value to the next key, and typed access to the value. The
// typed keys (scene/typed_keys.h) hold the values; the base answers every
// getter with a shared default.
//
// Blend modes: 0 hold, 1 linear, 2 step at half, 3 Catmull-Rom; any other
// value holds.
#include "core/math_types.h"
#include "scene/action_key.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class IProperty;

enum KeyBlendMode : std::int32_t {
    kBlendHold = 0,
    kBlendLinear = 1,
    kBlendStepAtHalf = 2,
    kBlendCatmullRom = 3,
};

class CKey : public CActionKey {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsKey() const override { return true; }
    float GetTimeOffset() const final { return time_; }
    // Posts a change of "Time Offset" (which re-sorts the parent track) unless
    // the time is already the stored one.
    void SetTimeOffset(float seconds) override;

    // No notification.
    virtual void SetBlendMode(std::int32_t mode);
    virtual std::int32_t GetBlendMode() const final { return blendMode_; }
    // The lines a track's frame reads of the key: its time and blend mode, and the start of a
    // value class's value, which follows them.
    void PrefetchFrameReads() const {
        PrefetchLine(&time_);
        PrefetchLine(reinterpret_cast<const char*>(&blendMode_) + sizeof blendMode_);
    }
    // Reads the property into the key; nothing for an empty property.
    virtual void CaptureValue(const std::shared_ptr<IProperty>& property);
    // The key of that value type copies its value out; the others answer false.
    virtual bool TryGetString(std::string& out) const;
    virtual bool TryGetVec3(vec3& out) const;
    virtual bool TryGetVec2(vec2& out) const;
    virtual bool TryGetColor(color& out) const;
    virtual bool TryGetBool(bool& out) const;
    virtual bool TryGetFloat(float& out) const;
    // Writes the key's own value; nothing for an empty property.
    virtual void ApplyValue(const std::shared_ptr<IProperty>& property);
    // The value of the key of that type; any other key answers 0, false, an
    // empty string, a zero vector, white or the identity rotation.
    virtual float GetFloat() const;
    virtual bool GetBool() const;
    virtual const color& GetColor() const;
    virtual const quaternion& GetQuaternion() const;
    virtual const std::string& GetString() const;
    virtual const vec2& GetVec2() const;
    virtual const vec3& GetVec3() const;
    // The other key's value of this key's type equals this key's value, exactly.
    virtual bool IsEqualValue(const CKey& other) const;
    // The value of the segment from keys[index] (this key) to the next one at
    // fraction t, Catmull-Rom shaped by the neighbours; the last key writes
    // its own value. keys holds keys of this type in time order.
    virtual void ApplyInterpolated(const std::shared_ptr<IProperty>& property, const std::vector<CKey*>& keys,
                                   std::uint32_t index, double t);
    // This key's value carried towards next (may be null) by the blend mode.
    virtual void ApplyBetween(const std::shared_ptr<IProperty>& property, const CKey* next, double t);

    void OnNotification(const std::shared_ptr<CClassField>& field) override;

protected:
    // The value field's change, posted to the key itself.
    void PostValueChange(const std::weak_ptr<CClassField>& field);
    // The parent track, when there is one, hears that this key's value or blend mode changed.
    void TellTrackValueChanged() const;

    float time_ = 0.0f;
    std::int32_t blendMode_ = kBlendLinear;
};

} // namespace Velto
