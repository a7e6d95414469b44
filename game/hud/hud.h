#pragma once
// CHUD: the game's one head-up display, a panel in the HUD hierarchy above every scene. It
// holds the cursor-context label that names what lies under the pointer, the black bars that
// frame cut scenes, the minigame buttons and the parents that highlights and cut scenes are
// moved to. Loading publishes it as the HUD of the game services, of the scripts and of the
// widgets; destruction and the engine's shutdown take it back.
#include "core/math_types.h"
#include "game/objects/game_services.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/hud_targets.h"
#include "widgets/cursor_text_hud.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CCustomAction;
class CLabel;
class cHudModeManager;
class CPopupSwitcher;
class CScenario;

class CHUD : public CPanel, public IGameHud, public IHudTarget, public ICursorTextHud {
public:
    // The graphics parameter of a label drawn over everything, and of an ordinary one.
    static constexpr std::int32_t kOnTopGfxParam = 13;
    static constexpr std::int32_t kOrdinaryGfxParam = 7;
    // Game units between the cursor (or the context object) and a text moved to its other side.
    static constexpr float kFlipGap = 10.0f;
    // The guidelines button's (and the hint button's) fade; how far a restored skip progress
    // stays below the skip time; the skip question's fade-in.
    static constexpr float kMgButtonFadeSeconds = 0.5f;
    static constexpr float kRestoredSkipMargin = 0.5f;
    static constexpr float kSkipQuestionSeconds = 0.125f;
    static constexpr const char* kSkipQuestionClass = "CQuestionSkipMinigameDialog";

    CHUD();
    ~CHUD() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The HUD loaded last, while it lives; empty before a load and after the engine's shutdown.
    static std::shared_ptr<CHUD> GetInstance();

    // Input on and enabled, or input off and disabled.
    virtual void Activate();
    virtual void Deactivate();
    virtual bool IsActive() const;
    virtual void SetActive(bool active);

    void Update(float seconds) override;
    void OnEnter() override;
    void OnLoaded() override;

    // The resolved "Highlight parent", else the HUD itself.
    std::shared_ptr<CHierarchyObject> GetHighlightParent() override;
    // "Cutscene parent"; empty when unset.
    std::shared_ptr<CHierarchyObject> GetCutsceneParent() override;
    // "Cutscene Skip button", a widget; empty when unset or dangling.
    std::shared_ptr<CHierarchyObject> GetCutsceneSkipButton() override;
    std::shared_ptr<CWidget> GetCutsceneButton() const;
    std::shared_ptr<CWidget> GetMenuButton() const;
    std::shared_ptr<CHierarchyObject> GetMenuButtonObject() override;
    std::shared_ptr<CScenario> GetNoteWriteScenario() const;
    std::shared_ptr<CScenario> GetTouchDeviceSwitcherScenario() const;
    std::shared_ptr<CWidget> GetMgSkipButton() const;
    std::shared_ptr<CWidget> GetMgGuidelinesButton() const;
    std::shared_ptr<CScenario> GetMgProgressBarScenario() const;
    std::shared_ptr<CLabel> GetCursorLabel() const;

    // The cursor-context text. The text is a dictionary key; an empty one shows nothing. An
    // empty background leaves the label's own.
    void ShowCursorTextEx(const std::string& text, bool onTop, const color& colour, const std::string& background);
    void HideCursorTextEx(bool onTop) override;
    void ShowCursorText(const std::string& text, const color& colour, const std::string& background) override;
    void HideCursorText() override;
    void SetContextObject(const std::shared_ptr<CHierarchyObject>& object) override;
    // Beside the pointer, or beside the context object while it lives, inside the game area.
    void UpdateCursorText();
    bool IsCursorTextShown() const { return cursorTextShown_; }
    bool GetCursorTextFont(std::string& outFontName) const;
    bool GetHelpLabelFont(std::string& outFontName) override;

    // The black bars: the answer is whether the callback was connected to the end of the bars'
    // scenario.
    bool ShowBlackbarsEx(const std::shared_ptr<CHierarchyObject>& target, const std::string& function) override;
    bool HideBlackbarsEx(const std::shared_ptr<CHierarchyObject>& target, const std::string& function);
    void ShowBlackbars() override;
    void HideBlackbars() override;
    void RequestHideBlackbarsOnEnter() { hideBlackbarsOnEnter_ = true; }
    bool AreBlackbarsHidden() const { return blackbarsHidden_; }
    bool IsHideBlackbarsOnEnterRequested() const { return hideBlackbarsOnEnter_; }
    // The scenarios' own ends: their "OnEnd" connections go.
    void OnBlackbarsShown();
    void OnBlackbarsHidden();

    // IGameHud.
    void ShowCursorTextEx(const std::string& text, bool onTop, const color& colour) override;
    std::shared_ptr<CHierarchyObject> GetBadUseItemAction() override;
    bool GetCursorLabelFont(std::string& outFontName) override { return GetCursorTextFont(outFontName); }
    std::shared_ptr<CHierarchyObject> GetHudObject() override { return GetSelf(); }
    std::shared_ptr<CHierarchyObject> GetTouchSwitcherScenario() override;
    std::string GetCursorContextText() override;
    void SetHideBlackbarsOnEnterLocation(bool hide) override { hideBlackbarsOnEnter_ = hide; }
    std::shared_ptr<CHierarchyObject> GetCutsceneButtonRef() override { return GetCutsceneButton(); }

    // ICursorTextHud.
    std::string GetCursorText() const override;

    // The HUD modes (game/hud/hud_modes.h): 0 inventory, 1 minigame, 2 hidden-object scene,
    // 3 interactive hidden-object scene. False for any other type; the current type answers
    // true and changes nothing.
    virtual bool SetHudMode(int type, int argument);
    void SetInventoryMode(int argument) { SetHudMode(0, argument); }
    // The current mode's type.
    int GetHudModeType() const;
    // Keeps the minigame weakly with its skip time and saved progress, then mode 1.
    void EnterMinigameMode(float skipTime, const std::shared_ptr<CHierarchyObject>& minigame, float savedProgress);
    std::shared_ptr<CHierarchyObject> GetCurrentMinigame() const { return currentMinigame_.lock(); }
    // The time of the "MG Progress Bar Scenario"; 0 without it.
    float GetSkipProgressTime() const;
    // The progress scenario jumps to its end, which makes the skip button usable.
    void CompleteSkipProgress();
    void DisableSkipMinigameButton() override;
    void EnableSkipMinigameButton();
    // The skip parent at once, the guidelines button by a fade, the hint button the other way.
    void SetMgButtonsVisible(bool show);
    void HideMgButtons() { SetMgButtonsVisible(false); }
    // False without the "Show Help Scenario", or when showing without the "Help Label".
    bool SetMgHelp(bool show, const std::string& text);
    void ShowMgHelp(const std::string& text) { SetMgHelp(true, text); }
    // The skip button's click: the skip question when the project has one for the content,
    // else a skip request to the minigame. Nothing without a minigame or a project.
    void PlayerPushedSkipButton();
    // The guidelines button's click toggles the minigame's guidelines popup.
    void PlayerPushedMgGuidelines();

    // IGameHud's minigame operations, as the minigame base calls them.
    void SetMinigame(float parSeconds, const std::shared_ptr<CHierarchyObject>& minigame, float skipProgress) override {
        EnterMinigameMode(parSeconds, minigame, skipProgress);
    }
    std::shared_ptr<CHierarchyObject> GetMinigame() override { return GetCurrentMinigame(); }
    // A suspending minigame leaves at once.
    void SetNormalMode(bool suspending) override { SetInventoryMode(suspending ? 1 : 0); }
    void SetHelpText(const std::string& textKey) override { ShowMgHelp(textKey); }
    bool GetHelpLabelText(std::string& outText) override;
    float GetSkipProgress() override { return GetSkipProgressTime(); }
    void FillSkipProgress() override { CompleteSkipProgress(); }

private:
    friend class cMinigameHudModeManager;

    // The trigger calls the function once: a connection kept by the saved game, or left by an
    // earlier call, goes first, so loads and mode switches do not pile them up.
    static void ConnectOnce(CRttiClass& source, const char* trigger, const std::shared_ptr<CHierarchyObject>& target,
                            const char* function);

    bool IsInEditorHierarchy() const;
    // Connects the end of the bars' scenario to the caller and to the HUD's own callback.
    bool ConnectBlackbarsEnd(CScenario& scenario, const std::shared_ptr<CHierarchyObject>& target,
                             const std::string& function, const char* ownCallback);
    // Puts the label down at (x, y) with its pivot added, and shows it.
    void PlaceLabel(CLabel& label, float x, float y) const;

    reference_ptr<CWidget> blackbarsWidget_;
    reference_ptr<CLabel> cursorLabel_;
    reference_ptr<CHierarchyObject> highlightParent_;
    reference_ptr<CCustomAction> badUseItemAction_;
    reference_ptr<CHierarchyObject2D> mgSkipParent_;
    reference_ptr<CWidget> mgSkipButton_;
    reference_ptr<CWidget> menuButton_;
    reference_ptr<CScenario> mgProgressBarScenario_;
    bool restoreSkipTime_ = false;
    reference_ptr<CScenario> showSkipScenario_;
    reference_ptr<CWidget> cutsceneSkipButton_;
    reference_ptr<CScenario> showHelpScenario_;
    reference_ptr<CLabel> helpLabel_;
    reference_ptr<CScenario> noteWriteScenario_;
    reference_ptr<CHierarchyObject> cutsceneParent_;
    reference_ptr<CWidget> mgGuidelinesButton_;
    reference_ptr<CPopupSwitcher> mgGuidelinesPopupSwitcher_;
    reference_ptr<CScenario> touchDeviceSwitcherScenario_;
    reference_ptr<CWidget> cutsceneButtonRef_;
    bool tutorialSkipped_ = false;
    bool blackbarsHidden_ = true;
    bool hideBlackbarsOnEnter_ = false;

    bool cursorTextShown_ = false;
    // The label's own "Background Texture" while a caller's stands in for it.
    bool backgroundRemembered_ = false;
    std::string rememberedBackground_;
    std::weak_ptr<CHierarchyObject> contextObject_;

    // The modes, one of each, and the current one.
    std::shared_ptr<cHudModeManager> inventoryMode_;
    std::shared_ptr<cHudModeManager> minigameMode_;
    std::shared_ptr<cHudModeManager> hoMode_;
    std::shared_ptr<cHudModeManager> ihosMode_;
    std::shared_ptr<cHudModeManager> currentMode_;
    float skipTime_ = 0.0f;
    float savedSkipProgress_ = 0.0f;
    std::weak_ptr<CHierarchyObject> currentMinigame_;
};

} // namespace Velto
