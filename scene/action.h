#pragma once
// CAction: a value action. It moves its track's target property from the
// value the property has when the action first acts to a target value, over
// the window "Time Offset" .. "Time Offset" + "Duration" of scenario time.
// The track starts, pauses and seeks it; the hierarchy update advances it.
// At the end it writes the target exactly, stops and fires "OnFinished".
#include "core/math_types.h"
#include "scene/action_key.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CTrack;
class IProperty;

class CAction : public CActionKey {
public:
    static constexpr std::uint32_t kPlaying = 0x4000;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAction() const override { return true; }
    bool IsKey() const override { return false; }
    float GetDuration() const override { return duration_; }
    float GetTimeOffset() const override { return timeOffset_; }
    // Through the action's own properties, so the change is notified (and the
    // track re-sorts on a new time offset).
    void SetDuration(float seconds) override;
    void SetTimeOffset(float seconds) override;

    // The value at the fraction of the window; the base writes nothing.
    virtual void Apply(double fraction) { (void)fraction; }
    // The parent track's target property; false without one.
    virtual bool ResolveTarget();
    // Playing from time 0 when the target resolves; keeps the captured start.
    virtual bool Start();
    virtual void SetPaused(bool paused) { SetPlayingFlag(!paused); }
    // Empty until a target was resolved.
    virtual std::string GetTargetPropertyName() const;
    virtual std::shared_ptr<CTrack> GetTrack() const;
    virtual void ResetInitState() {}
    // Writes the value at the time while playing, without finishing.
    virtual void SetPlayingTime(float time);

    void Update(float seconds) override;
    // A playing action whose target cannot be found stops.
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    bool IsPlaying() const { return (objectFlags_ & kPlaying) != 0; }
    float GetPlayingTime() const { return playingTime_; }

protected:
    // The target while it may be written: not while the hierarchy is open for
    // editing, and only of the value kind given (or of the second one).
    IProperty* WritableTarget(std::int32_t kind, std::int32_t otherKind = -1) const;
    void SetPlayingFlag(bool on) { objectFlags_ = on ? (objectFlags_ | kPlaying) : (objectFlags_ & ~kPlaying); }
    // Apply at the playing time: 1 past the end, the window's fraction inside
    // it, nothing in the delay. True when past the end.
    bool ApplyAt(float time);

    float duration_ = 0.0f;
    float timeOffset_ = 0.0f;
    float playingTime_ = 0.0f;
    std::shared_ptr<IProperty> target_;
};

class CActionColor : public CAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    void Apply(double fraction) override;

    color targetColor{1.0f, 1.0f, 1.0f, 1.0f};
    color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool initialized = false;
};

class CActionVec2 : public CAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    void Apply(double fraction) override;
    void ResetInitState() override { initialized = false; }
    virtual void SetTargetValue(const vec2& value) { position = value; }

    vec2 position{};
    vec2 startPosition{};
    bool initialized = false;
    // The first pass adds the start to the target and keeps the sum.
    bool relativeMove = false;

protected:
    // The fraction as the blend weight.
    virtual float Weight(float fraction) const { return fraction; }
};

// Eases out: the weight is sin(f * pi / 2).
class CActionVec2Sin : public CActionVec2 {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

protected:
    float Weight(float fraction) const override;
};

class CActionVec3 : public CAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    void Apply(double fraction) override;

    vec3 position{};
    vec3 startPosition{};
    bool initialized = false;
};

class CActionFloat : public CAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    void Apply(double fraction) override;
    void ResetInitState() override { initialized = false; }
    virtual void SetTargetValue(float value) { position = value; }

    float position = 0.0f;
    float startPosition = 0.0f;
    bool initialized = false;
};

// Writes its state from half the window on; never writes the start back.
class CActionBool : public CAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    void Apply(double fraction) override;

    bool state = false;
    bool startState = false;
    bool initialized = false;
};

class CActionQuaternion : public CAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    void Apply(double fraction) override;

    quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
    quaternion startRotation{0.0f, 0.0f, 0.0f, 1.0f};
    bool initialized = false;
};

} // namespace Velto
