#pragma once
// CHintSystem: the game's answer to the hint button. A click searches for the next useful step
// (CPAHintLogic), shows it, and then either recharges the button (it ignores input while the
// recharge plays) or, for the cheap kinds of hint, only starts a short cooldown. Every shown
// hint posts an achievement message, plays "Hint_Invoking", raises "Hint invoked" and is
// reported as "usehint". Loading publishes it as the game's hint service and as the widgets'
// hint hook; destruction takes both back.
#include "game/hud/glimmer.h"
#include "game/hud/hint_presenter.h"
#include "game/hud/pa_hint_logic.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"
#include "widgets/widgets_hint_hook.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CHierarchy;
class CHierarchyObject2D;
class CItem;
class CScenario;
class CWidget;

class CHintSystem : public CHierarchyObject, public IHintService, public IWidgetsHintHook {
public:
    // The recharge while the cheat flag is set, and the shortest time that recharges at all.
    static constexpr float kCheatRechargeTime = 0.05f;
    static constexpr float kMinRechargeTime = 0.1f;
    static constexpr float kButtonFadeTime = 0.5f;

    CHintSystem();
    ~CHintSystem() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The hint system loaded last, while it lives.
    static std::shared_ptr<CHintSystem> GetInstance();

    // The button's click: nothing while disabled or while the recharge runs.
    void ShowHint();
    // Without those tests; the cooldown still holds.
    void ForceShowHint();
    void Enable() { enabled_ = true; }
    void Disable() { enabled_ = false; }
    bool IsEnabled() const { return enabled_; }
    // The recharge's end: the button takes input again.
    void LoadHintScenarioFinished();

    void SetHintButtonActive(bool active);
    // The HUD modes show and hide the button; a hidden button's recharge stands still.
    void SetHintButtonShown(bool shown) override;
    std::shared_ptr<CWidget> GetHintButton() const;
    std::shared_ptr<CScenario> GetRechargeScenario() const;

    // Seconds the button recharges after a charged hint (see the cpp for the choice).
    float GetRechargeTime() const;
    // The recharge scenario plays, or, without one, the button's own timer runs.
    bool IsRecharging() const;
    // The open close-up's content, else the current scene's root, else this hierarchy's root.
    std::shared_ptr<CHierarchyObject> GetSearchScene() const;

    // A silent search from the hierarchy's root; false for an empty hierarchy.
    bool HasHintIn(const std::shared_ptr<CHierarchy>& hierarchy) override;
    // Auto-play's searches from the search scene: in the candidates' own order, or shuffled
    // by the generator seeded with the hint seed.
    bool FindNextStep(HintPath& outPath);
    bool FindNextStepSeeded(HintPath& outPath);
    bool FindHintPath(const std::shared_ptr<CHierarchyObject>& start, HintPath& outPath, bool followMapSwitchers,
                      bool shuffle);
    const HintPath& GetHintPath() const { return hintPath_; }

    // A charged hint recharges the button; the others only start the cooldown.
    static bool IsChargedHint(const SHintData& step);
    // "usehint" to the engine's event reporter, when there is one.
    void ReportUseHint(const SHintData& step) const;

    // Game-clock seconds of the last uncharged hint.
    float GetLastHintTime() const { return lastHintTime_; }
    float GetGlimmerTimer() const { return glimmerTimer_; }
    // One glimmer: a candidate drawn with the engine's rand(), glimmering beside itself.
    // Glimmering belongs to the first playing mode and to play without a profile.
    void GlimmerPass();
    void RefreshGlimmerCandidates();
    const GlimmerCandidates& GetGlimmerCandidates() const { return glimmerCandidates_; }
    std::uint32_t GetGlimmerPassCount() const { return glimmerPasses_; }
    bool IsGlimmeringEnabled() const { return glimmeringEnabled_; }
    CHintPresenter& GetPresenter() { return presenter_; }

    // IHintService.
    void CancelHint() override;
    void ShowHintAtPoints(const std::vector<vec2>& points, const vec2& extra) override;
    void ShowHintOnObjects(const std::vector<std::shared_ptr<CHierarchyObject>>& objects) override;
    // What the last shown hint points at.
    std::shared_ptr<CHierarchyObject> GetHintTargetWidget() override;
    bool SearchForAutoPlay(std::vector<SHintData>& hints) override;
    bool ItemHasUseIn(const std::shared_ptr<CHierarchyObject>& content,
                      const std::shared_ptr<CHierarchyObject>& item) override;
    void SetGlimmeringEnabled(bool enabled) override { glimmeringEnabled_ = enabled; }
    // IWidgetsHintHook: something to use or pick up without an item under the object.
    bool HasHintInside(const std::shared_ptr<CHierarchyObject>& object) override;

    bool IsAnimating() const override;
    using CHierarchyObject::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnEnter() override {}
    void OnLeave() override;
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;

private:
    // The search, the presentation, the charge, the report and the compass; false when the
    // cooldown runs or nothing was found.
    bool TryShowHint();
    void StartRecharge();
    // Game-clock seconds.
    float Now() const;

    CHintPresenter presenter_;
    float hintLoadTime_ = 0.0f;
    float hintAdvancedLoadTime_ = 2.5f;
    float hintExpertLoadTime_ = 5.0f;
    reference_ptr<CScenario> rechargeScenario_;
    float glimmeringDeltaTime_ = 5.0f;
    reference_ptr<CWidget> hintButton_;
    // A CHintCompass, turned towards each shown hint.
    reference_ptr<CHierarchyObject> hintCompass_;
    reference_ptr<CHierarchyObject2D> hintStartMarker_;
    float minHintCooldown_ = 1.0f;
    bool enabled_ = true;
    bool glimmeringEnabled_ = true;

    float lastHintTime_ = 0.0f;
    float glimmerTimer_ = 0.0f;
    std::uint32_t glimmerPasses_ = 0;
    // Without a recharge scenario the button's own recharge: seconds left, 0 when none runs.
    float rechargeLeft_ = 0.0f;
    bool buttonShown_ = true;
    HintPath hintPath_;
    // HasHintIn's answer path, empty between queries.
    HintPath probePath_;
    std::shared_ptr<CPAHintLogic> logic_;
    GlimmerCandidates glimmerCandidates_;
};

} // namespace Velto
