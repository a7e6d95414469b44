#pragma once
// Meter: a window onto a strip of texture that scrolls sideways in steps. Sliders, moved one
// step left or right by script calls, glide along their track and scroll their meter by a
// fixed number of meter steps. Each scroll that ends on the next of the meter's proper step
// values plays a sound and a scenario; the last one completes the meter and the minigame.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"
#include "widgets/uv_panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CScenario;

class CMeter : public CUVPanel {
public:
    CMeter();
    ~CMeter() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // The panel's rectangle shifted by "Scroll Position" hundredths of the texture width.
    SPanelUVRect GetUVRect() const override;

    // False, nothing changed, while a scroll runs or when the step would leave
    // 0 .. "Number of Steps".
    bool ScrollSteps(std::uint32_t count, bool left);
    void PlayRemainingScenarios();

    bool IsComplete() const { return complete_; }
    bool IsScrolling() const { return toScroll_ > 0.0f; }
    float GetStepSize() const { return stepSize_; }
    float GetScrollPosition() const { return scrollPosition_; }
    std::uint32_t GetCurrentStep() const { return currentStep_; }
    std::uint32_t GetNextStep() const { return nextStep_; }
    float GetToScroll() const { return toScroll_; }
    std::int32_t GetToLastProperStep() const { return toLastProperStep_; }
    const std::vector<std::int32_t>& GetProperStepsValues() const { return properStepsValues_; }
    std::vector<std::int32_t>& ProperStepsValues() { return properStepsValues_; }
    std::vector<reference_ptr<CScenario>>& ProperStepsScenarios() { return properStepsScenarios_; }

private:
    void ComputeStepSize();
    void ApplyScrolledRect();
    // The scroll's end: the step it ends on, and the proper step it may reach.
    void EndScroll();

    float scrollPosition_ = 0.0f;
    float startScrollPosition_ = 0.0f;
    float endScrollPosition_ = 100.0f;
    std::uint32_t numberOfSteps_ = 100;
    float stepSize_ = 1.0f;
    std::uint32_t currentStep_ = 0;
    float toScroll_ = 0.0f;
    float toScrollTotal_ = 0.0f;
    bool toScrollLeft_ = false;
    std::vector<std::int32_t> properStepsValues_;
    std::vector<reference_ptr<CScenario>> properStepsScenarios_;
    std::int32_t toLastProperStep_ = -1;
    std::uint32_t nextStep_ = 0;
    bool complete_ = false;
    std::string properStepSound_;
};

class CMeterSlider : public CPanel {
public:
    static constexpr float kGlideSeconds = 1.0f;

    CMeterSlider();
    ~CMeterSlider() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void SlideLeft() { Slide(true); }
    void SlideRight() { Slide(false); }
    void Slide(bool left);

    std::uint32_t GetCurrentStep() const { return currentStep_; }
    std::uint32_t GetNumberOfSteps() const { return numberOfSteps_; }

private:
    std::uint32_t numberOfSteps_ = 0;
    std::uint32_t currentStep_ = 0;
    std::uint32_t distanceBetweenSteps_ = 20;
    reference_ptr<CMeter> connectedMeter_;
    std::uint32_t connectedMeterSteps_ = 5;
};

class CMeterMinigame : public CBaseMinigame {
public:
    CMeterMinigame();
    ~CMeterMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void InitMinigame() override;
    void Solve() override;

    std::shared_ptr<CMeter> GetMeter() const { return meter_.Lock(); }

private:
    reference_ptr<CMeter> meter_;
};

} // namespace Velto
