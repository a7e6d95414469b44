#pragma once
// CCutsceneInvoker: plays a staged sequence of steps over the current scene. Each step is a
// "CInvokeCutsceneAction" filed under "Scenarios" naming a scenario, a panel or both. While it
// plays the invoker covers the screen, takes the clicks, shows the HUD's black bars and skip
// button, keeps the other widgets from taking input and blocks zooming; at the end it puts
// back what it changed, fires its events and asks for a save. CCutsceneInvokerLooped lets a
// looped step run until the player clicks.
#include "reflection/reference_ptr.h"
#include "scene/cutscene_peers.h"
#include "scripting/targets/zooms.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CPanel;
class CScenario;
class CZoomingRectangle;

// One step as the invoker plays it; not reflected.
class CCutsceneElement {
public:
    CCutsceneElement(std::shared_ptr<CPanel> panel, std::shared_ptr<CScenario> scenario, bool fullScreen);
    virtual ~CCutsceneElement();

    virtual void Play();
    // "OnEnd" of the panel or, without one, of the scenario.
    virtual void ConnectEnd(const std::shared_ptr<CRttiClass>& target, const std::string& function);
    virtual void DisconnectEnd(const std::shared_ptr<CRttiClass>& target, const std::string& function);
    virtual bool IsPlaying() const;
    virtual void Finish();
    virtual void SetLooped(bool looped);
    virtual bool IsLooped() const;
    // Only a full-screen step whose visible panel is at least 0.99 opaque has one.
    virtual bool GetFullScreenKey(std::int32_t& outGfxParam, std::int32_t& outLayer) const;

private:
    std::shared_ptr<CPanel> panel_;
    std::shared_ptr<CScenario> scenario_;
    bool fullScreen_ = false;
};

class CCutsceneInvoker : public CWidget, public ICutsceneInvokerPeer, public ICutsceneInvokerTarget {
public:
    // The active-widgets filter key of a playing cut scene.
    static constexpr std::int32_t kInputFilterKey = 6;
    static constexpr float kOpaqueAlpha = 0.99f;

    CCutsceneInvoker();
    ~CCutsceneInvoker() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsPlaying() const override { return playing_; }
    // Ignored while the cut scene plays: a second start would save the forced zoom block and
    // the HUD parent as the state to go back to.
    void Start() override;
    virtual void SkipCutscene();
    virtual void Finish();
    virtual void DoStart();
    virtual void DoStop();

    void ScenarioFinished();
    void StepForward();
    std::unique_ptr<CCutsceneElement> GetElement(std::uint32_t index) const;
    std::shared_ptr<CHierarchyObject> GetSkipButton() const;
    bool IsSkipButtonVisible() const;
    bool IsAlreadyPlayed() const override { return alreadyPlayed_; }
    bool IsShowSkip() const { return showSkip_; }
    bool IsShowBlackbars() const { return showBlackbars_; }
    std::uint32_t GetCurrentStep() const { return currentStep_; }
    std::uint32_t GetStepsCount() const { return stepsCount_; }
    std::size_t GetStepListSize() const { return steps_.size(); }

    bool IsAnimating() const override;
    using CWidget::IsAnimating;
    // The widget's, then a skip while playing: the game's "finish everything".
    void StopAnimations() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void UpdateGfxLayer(bool changed) override;
    void MouseClick(std::int32_t button, const vec2& position) override;

protected:
    void Init();
    void SetSkipButtonShown(bool show);
    void SetInputFilter(bool on);
    void AllowCommentVoices(bool allowed) const;
    bool IsClickButton(std::int32_t button) const { return button == 0 || button == 3; }

    std::uint32_t stepsCount_ = 1;
    bool stepForwardOnScenarioEnd_ = true;
    bool showBlackbars_ = true;
    std::int32_t hideBlackbars_ = 0;
    bool delayedStart_ = false;
    bool showSkip_ = true;
    bool stepForwardOnClick_ = true;
    reference_ptr<CWidget> customSkipButton_;
    bool skipAutoSave_ = false;
    bool playing_ = false;
    bool alreadyPlayed_ = false;
    std::vector<std::weak_ptr<CHierarchyObject>> steps_;
    std::uint32_t currentStep_ = 0;
    reference_ptr<CHierarchyObject> originalParent_;
    reference_ptr<CZoomingRectangle> zoomRectangle_;
    bool performUnzoom_ = true;
    bool savedZoomBlock_ = false;
    std::uint32_t startTime_ = 0;
    bool achievementEventsPosted_ = false;

private:
    void ClearZoomRectangle();
    void RestoreZoomBlock();
};

class CCutsceneInvokerLooped : public CCutsceneInvoker {
public:
    CCutsceneInvokerLooped();
    ~CCutsceneInvokerLooped() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    void MouseClick(std::int32_t button, const vec2& position) override;
    // Unloops every step and runs through them; reports nothing and restores nothing.
    void SkipCutscene() override;
};

} // namespace Velto
