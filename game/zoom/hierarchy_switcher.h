#pragma once
// CHierarchySwitcher: the scene object that moves the game to another node of the project.
// A click (or tap) plays its transition scenario with widget input blocked, zooms the scene
// camera towards it, runs "OnMove" and marks it "Active"; the project collects active
// switchers and performs the switch. It is the base of the game's specialised switchers.
#include "game/objects/game_object.h"
#include "game/zoom/switcher_peer.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CHierarchy;
class CPanel;
class CProject_Hierarchy;
class CScenario;

class CHierarchySwitcher : public CGameObject, public IHierarchySwitcherTarget, public ISwitcherPeer {
public:
    static constexpr std::uint32_t kActive = 0x2000;
    static constexpr std::uint32_t kSwitchAllowedOnSave = 0x40000;
    static constexpr std::uint32_t kOneTapSwitch = 0x2000000;
    static constexpr std::uint32_t kNoFade = 0x4000000;
    static constexpr std::uint32_t kFixedSwitcher = 0x20000000;
    // The active-widgets filter layer that blocks widget input while a transition plays.
    static constexpr std::int32_t kTransitionFilterLayer = 9;
    static constexpr std::int32_t kCursorLayer = 3;

    CHierarchySwitcher();
    ~CHierarchySwitcher() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual void DoSwitchTarget();
    void SwitchToTarget() override;
    bool IsForceNewGameSwitcher() const override { return forceNewGame_; }
    bool IsExitGameSwitcher() const override { return exitGame_; }
    bool IsBackSwitcher() const override { return backSwitcher_; }
    // Through the property, so notifications run; nothing for an empty object.
    void SetTarget(const std::shared_ptr<CHierarchyObject>& object) override;
    // The loaded hierarchy of the target node's content entry; empty when the target is not
    // set, lies under no "CProject" or its content has not loaded it.
    virtual std::shared_ptr<CHierarchy> FindTargetContent() const;
    virtual std::string GetHintImage() const;
    virtual bool SkipsHintSearch() const { return true; }
    // Every "Conditions" child holds; true without any.
    virtual bool CheckConditions();
    // No item is held on the cursor.
    virtual bool IsCursorFree() const;
    virtual void ShowContextTextOnHighlight(const std::shared_ptr<CScenario>& clone,
                                            const std::shared_ptr<CPanel>& panel);
    virtual bool ShowsContextText() const { return false; }
    // The hint search's map-aware mode passes over switchers that answer true.
    virtual bool IsOnDiaryMap() const { return true; }
    bool IsNoFade() const override { return (objectFlags_ & kNoFade) != 0; }
    void HighlightForHint(bool byHint) override;
    // The project's tap elsewhere: the highlight goes unless a hint shows it on that object.
    void OnProjectTap(const std::shared_ptr<CHierarchyObject>& object) override;
    bool IsActive() const override { return CGameObject::IsActive(); }
    virtual bool IsHighlighted() const { return highlighted_; }

    std::shared_ptr<CProject_Hierarchy> GetTargetHierarchy() const;
    bool IsActiveSwitcher() const { return (objectFlags_ & kActive) != 0; }
    bool IsSwitchAllowedOnSave() const { return (objectFlags_ & kSwitchAllowedOnSave) != 0; }
    std::shared_ptr<CProject_Hierarchy> GetSwitchTargetNode() const override { return GetTargetHierarchy(); }
    bool IsSwitchValueSet() const override { return IsSwitchAllowedOnSave(); }
    void MarkSwitchAllowedOnSave();
    bool NeedsSecondTap() const;
    // False without touch input; else shows or removes the highlight clone, true when shown.
    bool ToggleHighlight();
    bool CreateHighlight();
    void RemoveHighlight();
    std::shared_ptr<CScenario> GetHighlightClone() const { return highlightClone_.lock(); }

    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void OnEnter() override;
    void OnLeave() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void OnPointerUp(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position, std::int32_t key) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    bool CanGlimmer() const override { return false; }

    // Set-ups for code and tests; the designer sets them as properties.
    void SetSwitchScenario(const std::shared_ptr<CScenario>& scenario);
    void SetHighlightScenario(const std::shared_ptr<CScenario>& scenario);
    void SetCursorName(const std::string& name) { cursor_ = name; }
    void SetCustomCursor(const std::string& name) { customCursor_ = name; }
    void SetHintImageName(const std::string& name) { hintImage_ = name; }
    void SetCursorContextText(const std::string& key) { cursorContextText_ = key; }
    void SetSwitchSound(const std::string& name) { switchSound_ = name; }
    void SetZoomOnSwitch(bool enable, float targetScale) {
        zoomEnable_ = enable;
        targetScale_ = targetScale;
    }
    void SetCustomOffset(bool enable, const vec2& offset) {
        customOffsetEnable_ = enable;
        customOffset_ = offset;
    }
    void SetTouchHighlight(bool on) { touchHighlight_ = on ? 1 : 0; }
    void SetOneTapSwitch(bool on);
    bool IsHighlightForHint() const { return highlightForHint_; }

protected:
    std::string hintImage_;
    reference_ptr<CScenario> switchScenario_;
    std::weak_ptr<CScenario> highlightClone_;
    bool highlighted_ = false;
    std::string cursor_ = "Default";
    std::string cursorContextText_;
    // The subclasses that take part in the two-tap touch highlight set it.
    std::int32_t touchHighlight_ = 0;
    reference_ptr<CScenario> highlightScenario_;
    std::string customCursor_;
    bool zoomEnable_ = false;
    bool customOffsetEnable_ = false;
    float targetScale_ = 170.0f;
    vec2 customOffset_{};
    std::string switchSound_;
    reference_ptr<CProject_Hierarchy> target_;
    bool exitGame_ = false;
    bool forceNewGame_ = false;
    bool backSwitcher_ = false;
    bool highlightForHint_ = false;

private:
    void ZoomTowardsSelf();
    void HideAllComments() const;
    std::string CursorName() const { return customCursor_.empty() ? cursor_ : customCursor_; }
};

} // namespace Velto
