#pragma once
// CAction: a value action as its track drives it. This is the least the track
// needs (the timing fields and the operations the track forwards, which do
// nothing here); the value actions build the rest on it under the same name.
#include "scene/action_key.h"

namespace Velto {

class CAction : public CActionKey {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAction() const override { return true; }
    float GetDuration() const override { return duration_; }
    float GetTimeOffset() const override { return timeOffset_; }
    void SetDuration(float seconds) override { duration_ = seconds; }
    void SetTimeOffset(float seconds) override { timeOffset_ = seconds; }

    virtual void Start() {}
    virtual void SetPaused(bool) {}
    virtual void ResetInitState() {}
    virtual void SetPlayingTime(float) {}

protected:
    float duration_ = 0.0f;
    float timeOffset_ = 0.0f;
};

} // namespace Velto
