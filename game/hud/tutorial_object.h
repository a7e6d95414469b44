#pragma once
// Tutorial steps. A CTutorialObject waits until its "Activate Conditions" hold, fades in with
// its texts, arrows and buttons, zooms the scene onto its rectangle and lets input through to
// its targets only (filter level 10) until a click on one runs its "OnClickTarget" actions. A
// CGestureTutorialObject waits for gestures instead, a CLocationSwitcherTutorialObject runs
// "On Miss Tap" for taps beside its targets. One step is active at a time.
#include "reflection/reference_ptr.h"
#include "scripting/targets/hud_targets.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto {

class CZoomingRectangle;
struct SEventCallInfo;

// The active profile's "Tutorial_enabled"; false without a profile manager or profile.
bool IsTutorialEnabled();

class CTutorialObject : public CWidget, public ITutorialObjectTarget {
public:
    // The input filter level a shown step takes.
    static constexpr std::int32_t kFilterLevel = 10;
    static constexpr std::size_t kMaxClickTargets = 8;

    CTutorialObject();
    ~CTutorialObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual void Activate();
    virtual void Deactivate();
    virtual void ConnectTarget(const std::shared_ptr<CWidget>& target);
    // Nothing while shown or while a scene switch is pending; fades in when tutorials are on
    // or the step is compulsory, else the step is finished for good.
    virtual void TryShow();
    // Releases the targets and fades out; finish marks the step done and resets the zoom.
    virtual void Close(bool finish);

    // The resolved targets in order, item definitions and delegating widgets replaced.
    std::vector<std::shared_ptr<CWidget>> CollectTargets() const;
    void TargetClicked(std::shared_ptr<CHierarchyObject> sender);
    void SkipTutorial(std::shared_ptr<CHierarchyObject> sender);
    void SetTutorialAsNotCompulsory() { compulsory = false; }
    bool IsShown() const { return IsVisibleLocal(); }

    bool IsTutorialShown() const override { return IsShown(); }
    bool IsTutorialFinished() const override { return tutorialFinished; }
    void ShowTutorial() override { TryShow(); }
    void CloseTutorial(bool finish) override { Close(finish); }
    void EndStep(bool skipped) override { Close(skipped); }

    void Update(float seconds) override;
    void OnEnter() override;
    void OnLeave() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void FadeOutFinished() override;
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& group,
                                                 bool& outWhole) const override;

    std::vector<reference_ptr<CHierarchyObject>> targets;
    bool compulsory = false;
    reference_ptr<CWidget> skipButton;
    bool allConditionsMustBeTrue = true;
    float fadeTime = 0.25f;
    bool hoLabelsAreTargets = false;
    reference_ptr<CZoomingRectangle> zoomingRectangle;
    bool tutorialFinished = false;

protected:
    void ReleaseTargets();
    void ZoomToTutorialRectangle(bool on);
    bool ShouldShow() const;
    bool IsEditorHierarchy() const;

private:
    void TargetClickedAt(const SEventCallInfo& info, vec2 point);
    void SkipTutorialAt(const SEventCallInfo& info, vec2 point);
    void SkipTutorialToggled(const SEventCallInfo& info, bool checked);
    void ConnectSkipButton(const std::shared_ptr<CWidget>& button);
};

class CGestureTutorialObject : public CTutorialObject {
public:
    static constexpr std::int32_t kPinch = 3;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Activate() override;
    void Deactivate() override;
    void ConnectTarget(const std::shared_ptr<CWidget>&) override {}

    void OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnGestureEnded(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnGestureCancelled(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnPointerTap(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position) override;
    bool ApplyUnknownProperty(const std::string& name, const std::string& group, const std::string& text) override;

    // Whether an ended gesture of that kind and scale completes the step.
    bool EndCounts(std::int32_t kind, float scale) const;
    void HandleGesture(const std::shared_ptr<CHierarchyObject>& widget);

    std::vector<std::int32_t> gestureNames{0};
    std::int32_t pinchType = 0;
    std::vector<reference_ptr<CWidget>> excludedObjects;
    bool blockIfDialogOpened = false;

private:
    bool Lists(std::int32_t kind) const;
    bool listening_ = false;
};

class CLocationSwitcherTutorialObject : public CTutorialObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Activate() override;
    void Deactivate() override;

    void OnPointerTap(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position) override;
    void OnGestureBegan(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;

private:
    void MissTap(const std::shared_ptr<CHierarchyObject>& widget);
    bool listening_ = false;
};

} // namespace Velto
