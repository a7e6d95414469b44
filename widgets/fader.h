#pragma once
// CFader: a panel whose alpha wavers by itself between two limits, a smooth sum of three
// sine waves, optionally dying away over a damping time.
#include "widgets/panel.h"

namespace Velto {

class CFader : public CPanel {
public:
    static constexpr std::uint32_t kActive = 0x2000;

    CFader();

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Each stores the value as given, without clamping or notification.
    virtual void SetActive(bool active);
    virtual void SetDampingTime(float seconds);
    virtual void SetMinFade(float value);
    virtual void SetMaxFade(float value);

    bool IsActive() const { return (objectFlags_ & kActive) != 0; }
    float GetMinFade() const { return minFade_; }
    float GetMaxFade() const { return maxFade_; }
    float GetRandomize() const { return randomize_; }
    float GetAmplitudeMultiplier() const { return amplitudeMultiplier_; }
    float GetElapsed() const { return elapsed_; }

    void ApplyDefaultProperties() override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void Update(float seconds) override;

private:
    void ComputeAmplitudeMultiplier();

    float minFade_ = 0.0f;
    float maxFade_ = 1.0f;
    float randomize_ = 0.0f;
    float phaseShift_ = 0.0f;
    float frequency_ = 1.0f;
    float phase1_ = 0.0f;
    float phase2_ = 0.0f;
    float elapsed_ = 0.0f;
    float amplitudeMultiplier_ = 0.0f;
    float dampingTime_ = 0.0f;
};

} // namespace Velto
