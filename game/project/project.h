#pragma once
// CProject: the root object of a game. The project file's tree starts with one; the
// application host drives it (start, per-frame update and render, shutdown) through
// IHostProject.
#include "core/console_project.h"
#include "core/host_project.h"
#include "game/project/project_display.h"
#include "game/project/project_nodes.h"
#include "game/project/project_peers.h"
#include "hierarchy/data_check.h"
#include "hierarchy/hierarchy_owner.h"
#include "hierarchy/hierarchy_root.h"
#include "reflection/reference_ptr.h"
#include "scene/fade_registry.h"
#include "scripting/targets/project_targets.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CHierarchy;
class CProject_Achievements;
class CProject_GameContent;
class CProject_TapSettings;
class CCursorObject;
class CClassField;
class CClassTypeInfo;
class IProperty;
class IAsyncTask;
class IGfxChart2D;
struct SHintData;
struct SGestureEventInfo;
class IVeltoApp;
struct SEventCallInfo;

class CProject : public CHierarchyRoot,
                 public IHostProject,
                 public IHierarchyOwner,
                 public IConsoleProject,
                 public IProjectTarget,
                 public IMinigameHost {
public:
    // Content kind answered when the player is in no game content.
    static constexpr int kNoGameContent = 4;
    // "Content Type" of the extras' own content.
    static constexpr int kExtrasGameContent = 2;
    // Slots of the game-contents array: main game, collector's-edition part, extras.
    static constexpr int kGameContentSlots = 3;

    CProject();

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    using CHierarchyRoot::GetName;

    // The host's operations.
    void SetApplication(IVeltoApp* application) override { application_ = application; }
    // The root object's name, which titles the window when the locale has no title text.
    std::string GetName() override { return CHierarchyRoot::GetName(); }
    SWindowSize GetWindowSize() override;
    bool IsFullscreen() override { return fullscreen_; }
    // What the global profile keeps: the player's choice (the one it recorded, then each switch
    // the player makes), or full screen that a real display shows; never a switch forced by a
    // window too large for a display nobody sees.
    bool GetRecordedFullscreen() const;
    // Until the load step has sized the window, the design-sized window is taken to fit.
    bool CanRunWindowed() override { return windowSize_.width == 0 || windowFits_; }
    bool IsCE() override { return isCE_; }
    // With "is_ce" on, Play asks for the content through a content-choice dialog
    // (CPlayGameContentDialog), and a new game asks for its difficulty through a difficulty
    // dialog (CPlayGameDifficultyDialog): without the one it needs among the dialogs it does
    // nothing.
    void WarnIfPlayCannotChoose(bool dialogsHoldContentChoice, bool dialogsHoldDifficulty) const;
    static constexpr const char* kContentChoiceDialogClass = "CPlayGameContentDialog";
    static constexpr const char* kDifficultyDialogClass = "CPlayGameDifficultyDialog";
    // game/project/project_start.cpp
    void Start() override;
    void ShowFirstScene() override { EnterFirstScene(); }
    // game/project/project_update.cpp

    bool IsSwitchPending() override;
    void Update(double frameTime) override;
    void Render() override;
    void RepaintWindow() override;
    void SetActive(bool active) override;
    void ShowInGameMenu(bool show) override;
    void ShowBadScreenSizeDialog() override;
    bool SwitchRendererFullscreen() override;
    void CommitFullscreenToggle(bool switched) override;
    // The display size; the window size before the display was measured.
    int GetFullscreenWidth() override { return displaySize_.width > 0 ? displaySize_.width : GetWindowSize().width; }
    int GetFullscreenHeight() override {
        return displaySize_.height > 0 ? displaySize_.height : GetWindowSize().height;
    }
    void Shutdown(bool flag) override;

    // The project's own virtual operations.
    virtual void OnGameContentChanged(const std::shared_ptr<CHierarchyObject>& previous,
                                      const std::shared_ptr<CHierarchyObject>& next);
    virtual std::shared_ptr<CHierarchy> GetCurrentScene() const { return sceneHierarchy_; }
    virtual void SetHierarchyOption(std::uint8_t option) { hierarchyOption_ = option; }
    virtual bool IsAutoPlaying() const { return autoPlay_; }
    // Auto-play for one carried-out hint.
    virtual void StartAutoPlay();
    // Auto-play until the action's "Stop Conditions" hold (the action is held weakly);
    // render: the scene is drawn and activated meanwhile. Always true.
    bool StartFastForward(const std::shared_ptr<CHierarchyObject>& action, bool render) override;
    std::shared_ptr<CHierarchyObject> GetFastForwardAction() const { return fastForwardAction_.lock(); }
    int GetAutoPlayFailureCount() const { return autoPlayFailures_; }
    bool IsRenderingWhileAutoPlaying() const { return renderWhileAutoPlaying_; }
    bool IsInMainMenu() const override { return inMainMenu_; }

    std::shared_ptr<CHierarchyObject> FindInputTarget(const vec2& position, bool all, bool& outFound) override;
    // The scene nodes' hierarchies go with the project; the preload is waited for first.
    void Destroy() override;
    // Makes the project the owner of its hierarchy, so the tree's nodes find it.
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;

    // The kind of the current node: 0 location, 1 hidden-object game, 2 cut scene,
    // 3 minigame, 4 diary, 5 zoom, 6 main menu, 7 dialogs, 8 anything else or none.
    int GetCurrentNodeKind() const override;

    // Empty when none was registered or the registered node is gone.
    std::shared_ptr<CProject_TapSettings> GetTapSettings() const { return tapSettings_.lock(); }
    // The first live registration wins.
    void RegisterTapSettings(const std::shared_ptr<CProject_TapSettings>& settings);

    // Game contents by kind; empty outside 0 .. 2.
    std::shared_ptr<CProject_GameContent> GetGameContentOfKind(int kind) const;
    void SetGameContentOfKind(int kind, const std::shared_ptr<CProject_GameContent>& content);
    // The nearest ancestor whose class is exactly "CProject_GameContent".
    static std::shared_ptr<CProject_GameContent> FindGameContentOf(const CHierarchyObject* object);
    static bool IsInGameContent(const CHierarchyObject* object) { return FindGameContentOf(object) != nullptr; }
    // False pauses the current content's play time; true resumes it from now and raises
    // the input-reset request (also without a current content).
    void SetGameContentActive(bool active);

    // The process-wide input-reset request, taken by the update.
    static void RequestInputReset();
    static bool IsInputResetRequested();
    static void ClearInputResetRequest();

    // State kept by scene switching and the dialog update.
    void SetCurrentNode(const std::shared_ptr<CHierarchyObject>& node) { currentNode_ = node; }
    std::shared_ptr<CHierarchyObject> GetCurrentNode() const { return currentNode_; }
    void SetCurrentGameContent(const std::shared_ptr<CHierarchyObject>& content) { currentGameContent_ = content; }
    void SetDialogOpen(bool open) { dialogOpen_ = open; }

    // The console's side of the project.
    void RequestSave() override;
    // The console's "map".
    bool JumpToCheatName(const std::string& name) override { return SwitchToCheatTarget(name); }
    std::shared_ptr<CRttiClass> GetSceneRoot() override;
    std::shared_ptr<CRttiClass> HitTestAtPointer() override;
    void ReadAchievements() override;
    void GainAchievements() override;

    // Project start (game/project/project_start.cpp).
    // "Game name" with "/Survey", else "/CE" with "is_ce", else "/SE".
    std::string GetSaveFolderName() const;
    // Enters the "StartUp Hierarchy" node; the hierarchy entered, empty when none was.
    std::shared_ptr<CHierarchy> EnterFirstScene();
    // The last "Is Main Menu" node in tree order; empty before Start or without one.
    std::shared_ptr<CProject_Hierarchy> GetMainMenuNode() const { return mainMenuNode_; }
    // True from Start until the main thread has taken over what the preload loaded.
    bool IsPreloading() const { return preload_ != nullptr; }
    // The per-frame check: once the preload's job has ended, its results move over.
    void PollPreload();
    // Waits for the preload's job and moves its results over.
    void WaitForPreload();
    // The dialog hierarchies by content type, filled once the preload has been taken over.
    void RegisterDialogHierarchy(std::int32_t contentType, const std::shared_ptr<CHierarchy>& hierarchy);
    std::shared_ptr<CHierarchy> GetDialogHierarchy(std::int32_t contentType) const;
    // A "CCursorObject" under the hierarchy's topmost 2D scene, handed to the cursor
    // service; without a 2D scene the cursor service gets none.
    void AttachCursorObject(const std::shared_ptr<CHierarchy>& hierarchy);
    std::shared_ptr<CCursorObject> GetCursorObject() const { return cursorObject_.lock(); }
    // Appends the scene hierarchy's hierarchy switchers, clearing their "Active" marks.
    void CollectHierarchySwitchers();
    const std::vector<std::weak_ptr<CHierarchyObject>>& GetHierarchySwitchers() const { return switchers_; }

    // Saved games (game/project/project_content_save.cpp). The active profile's save name of the
    // content kind, or its backup name; without an active profile "developer" is created
    // first. Empty without a profile manager or when the profile has no save index.
    std::string GetSaveFileName(int contentKind, bool backup);
    // The one first word of 2^31 and above among the project's GUIDs, which the saves and
    // achievement files of older builds hold as 2147483647 (SHierarchyLoadOptions::
    // savedFirstWord); 0 when the project has none, more than one, or 2147483647 itself.
    std::uint32_t GetSavedFirstWord();
    // The current game content is finished: it writes no saved game from now on.
    void MarkGameContentFinished();
    void SetTagFlag(bool flag) { tagFlag_ = flag; }

    // The script functions.
    virtual void QueryRenderToBitmap();
    void NotifyOnFadeOutEnd(const SEventCallInfo& info);
    void OnInGameMenuDialogHide(const SEventCallInfo& info);
    void DoSwitchMap();

    // What the project's hierarchies ask of it (game/project/project_templates.cpp). The
    // delayed calls have no table yet.
    // Through the project's mechanics-sound table (game/project/mechanics_sound.h); false or
    // nothing without one.
    bool PlayMechanicsSound(const std::string& name) override;
    void PlayMechanicsSoundById(std::int32_t) override {}
    void RegisterMechanicsSound(const std::string& name) override;
    std::shared_ptr<IDelayedCallQueue> GetDelayedCallQueue() override { return nullptr; }
    // What is handed over (the timers a stop by name gave away) is deleted from its
    // hierarchy, at the end of the update pass when one runs: left, it would stay a child
    // for good and go into every save.
    void AddToRegistrationList(const std::weak_ptr<CHierarchyObject>& object) override;
    // The variant for the content kind (0 "_SE", 1 "_CE", 2 "_Extras", down to the plain
    // name; any other kind only the plain name); empty without a templates hierarchy.
    std::shared_ptr<CHierarchyObject> FindTemplate(const std::string& name, std::int32_t kind) override;
    std::shared_ptr<CHierarchyObject> FindTemplateForCurrentContent(const std::string& name) override;
    // To the achievements node's queue; dropped without one.
    void PostAchievementEvent(const AchievementEvent& event) override;
    // What the 2D scenes read (game/project/project_display.cpp). The screen and game
    // resolutions are the computed ones, or the window size before they are known.
    bool GetSceneScreenResolution(vec2& outSize) override;
    bool GetSceneNativeResolution(vec2& outSize) override;
    bool GetSceneGameResolution(vec2& outSize) override;
    bool GetSceneScrollSpeed(float& outSpeed) override;
    bool IsSceneDeformationOverridden() override { return overrideSceneDeformation_; }
    bool IsOwnerDialogOpen() override { return dialogOpen_; }
    // A zoom scene closed its last close-up; read and cleared by the one who acts on it.
    void MarkZoomClosed() override { zoomClosed_ = true; }
    bool TakeZoomClosed() { return std::exchange(zoomClosed_, false); }
    // The six fade slots of the fader scenarios.
    void RegisterFadeScenario(const std::shared_ptr<CHierarchyObject>& scenario) override { fades_.Register(scenario); }
    void UnregisterFadeScenario(const CHierarchyObject& scenario) override { fades_.Unregister(scenario); }
    float GetFadeDuration(std::int32_t direction, std::int32_t type) override {
        return fades_.GetFadeDuration(direction, type);
    }
    const CFadeRegistry& GetFadeRegistry() const { return fades_; }

    // Dialog management, the in-game menu and the navigation keys (game/project/project_dialogs.cpp).
    // The open-dialog stack of the scene grew (first: it was empty) or shrank (last: it is
    // empty now).
    void OnDialogOpened(bool firstDialog) override;
    void OnDialogClosed(bool lastDialog) override;
    // Undoes what the first dialog's opening did (the cursor request, the paused sounds,
    // the widgets-only filter entry); nothing when it did nothing or was undone already.
    void ReleaseDialogEffects();
    // The first object of the class in the dialog hierarchy of the current content's type,
    // else of the lower types down to 0; empty when none is found or it is no dialog.
    std::shared_ptr<CHierarchyObject> FindDialogForContent(const std::string& className) const override;
    std::shared_ptr<CHierarchyObject> FindInGameMenuDialog() const;
    void ShowBadScreenSizeInfo();
    // Every open dialog of the current scene, cancelled, without fade.
    void CloseSceneDialogs();
    // Enter accepts the top dialog; Escape cancels it or goes back where the player is.
    void OnNavigationKey(std::int32_t key, std::int32_t secondValue, bool handled);
    // A switcher of the scene has its "Active" mark set: a switch is starting.
    bool IsSwitcherStarting() const;

    // Input hooks, taps and the cursor (game/project/project_input.cpp). The project hears the
    // input service's dispatch as one of its listeners.
    void ListenToInput();
    void OnKeyDown(std::int32_t key, std::uint32_t modifiers, bool& handled) override;
    void OnPointerTap(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position) override;
    void OnGestureBegan(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    // Every tap, on an object or on nothing (empty object).
    void OnTapped(const std::shared_ptr<CHierarchyObject>& object, const vec2& position);
    // A copy of the template for the current content under the topmost 2D scene, placed
    // and started; false while a dialog is open or without template or scene.
    bool ShowTapIndicator(const std::string& templateName, const vec2& position);
    // The last child of the hierarchy's root that is a 2D scene; empty when none is.
    static std::shared_ptr<CHierarchyObject> FindTopmostScene(const std::shared_ptr<CHierarchy>& hierarchy);
    int GetMissedTapCount() const { return missedTaps_; }

    // Empty when none was registered or the registered node is gone.
    std::shared_ptr<CProject_Achievements> GetAchievements() const { return achievements_.lock(); }
    // The first live registration wins.
    void RegisterAchievements(const std::shared_ptr<CProject_Achievements>& achievements);
    // Set when "USE_SAVE" is 0 or missing as the project takes its hierarchy.
    bool IsSavingDisabled() const { return savingDisabled_; }
    void SetSavingDisabled(bool disabled) { savingDisabled_ = disabled; }
    // Return to the main menu at the next update.
    void RequestMainMenu() { mainMenuRequest_ = true; }
    bool IsMainMenuRequested() const { return mainMenuRequest_; }
    // Only the first call has an effect.
    void SetTemplatesHierarchy(const std::shared_ptr<CHierarchy>& hierarchy);
    std::shared_ptr<CHierarchy> GetTemplatesHierarchy() const { return templatesHierarchy_; }

    // A scene node's entry in the project's node registry (nodes outside the contents).
    // A pending entry has no hierarchy until the preload's results are taken over.
    struct SNodeEntry {
        std::shared_ptr<CProject_Hierarchy> node;
        std::string fileName;
        std::shared_ptr<CHierarchy> hierarchy;
        bool loadPending = true;
        bool reloadRequested = false;
    };
    // A node already entered keeps its entry.
    void AddNodeEntry(const std::shared_ptr<CProject_Hierarchy>& node, const std::shared_ptr<CHierarchy>& hierarchy);
    const std::map<NodePosition, SNodeEntry>& GetNodeRegistry() const { return nodeRegistry_; }
    // From the registry, else from the node's game content; empty when neither has it.
    std::shared_ptr<CHierarchy> GetHierarchyOfNode(const std::shared_ptr<CHierarchyObject>& node) const override;
    // The file name the registry or a game content knows the hierarchy by, "Unknown HO"
    // when none does.
    std::string GetHierarchyFileNameOf(const CHierarchy* hierarchy) const;
    // A name ending in ".kyvemap" ends in ".kyvebin"; any other stays as it is.
    static std::string GetBinaryHierarchyFileName(const std::string& fileName);
    // The zoom scene that serves the node (may be empty); empty when none does.
    std::shared_ptr<CHierarchyObject> GetZoomSceneFor(const std::shared_ptr<CHierarchyObject>& node) const;
    // Gives the one HUD of the hierarchy a tracking session when the feature pack offers
    // event tracking.
    void EnsureEventTrackingSession(const std::shared_ptr<CHierarchy>& hierarchy);

    // The current content's HUD moves into the scene hierarchy (game/project/project_top_scenes.cpp).
    void AttachTopScenes(bool loadIfMissing, bool enterZoomGroups);
    // Hides the current node's zoom scene; answers the scene hierarchy's "HUDScene".
    std::shared_ptr<CHierarchyObject> PrepareTopScenesForSwitch(bool releaseZoomContents);
    // Set by the start and the scene switch; until then only tests set it.
    void SetSceneHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) { sceneHierarchy_ = hierarchy; }

    // The running project: set by SetHierarchy, empty before it and once the project is gone.
    static std::shared_ptr<CProject> GetProject();
    // The running project's values, or the defaults without one: design 1024 x 768,
    // screen and game 1024 x 768, scroll speed 300.
    static vec2 GetNativeResolution();
    static SIntSize GetScreenResolution();
    static SIntSize GetGameResolution();
    static float GetScreenScrollSpeed();

    // Display state (game/project/project_display.cpp).
    bool DoesWindowFit() const { return windowFits_; }
    bool IsAspectCorrection() const { return aspectCorrection_; }
    bool IsFullscreenSwitchDisabled() const { return fullscreenSwitchDisabled_; }
    int GetDisplayWidth() const { return displaySize_.width; }
    int GetDisplayHeight() const { return displaySize_.height; }
    // The sizes a loaded project runs at, from the display metrics, the device-type name
    // and whether high-definition data is loaded; the desktop rule.
    void ComputeDesktopSizes(const SIntSize& display, const SIntSize& largestClient, bool wideDevice,
                             const std::string& deviceTypeName, bool highDefinition);
    // The load step: the sizes the game runs at, computed once from the real display.
    void OnLoaded() override;
    // The screen size and the largest client size from the host's window, the screen size
    // narrowed to the graphics layer's largest display mode that fits it.
    void RefreshDisplayMetrics();
    // Whether the primary screen is wider than 4:3 ("ipad" is not, on the iOS platform).
    static bool IsWideScreenDevice();
    // "DISABLE_FULLSCREEN", when the configuration holds it, replaces the load step's flag.
    void ApplyDisplaySettings();
    // Native resolution 0, full screen and a client aspect other than the screen's.
    bool IsAspectCorrectionOptionAvailable() const;
    // Full screen when wanted or when the window does not fit; the host toggles when it
    // accepts the request, else the project switches here.
    void RequestFullscreen(bool wanted);
    // Flips the fullscreen flag and maps input again when the switch happened.
    void CommitFullscreenSwitch(bool switched);
    // True when the graphics layer accepted the change.
    bool SetAspectCorrection(bool on);
    // Window pixels to game coordinates for the current client size, to the input service.
    virtual void ApplyInputMapping();
    // The graphics layer, when there is one, captures the next frame to a file; true.
    static bool RequestScreenshot();

    // State queries (game/project/project_queries.cpp).
    // The current node's class is exactly CProject_HOGame.
    bool IsCurrentNodeHOGame() const;
    bool IsEventReportingEnabled() const { return eventReporting_; }
    std::uint32_t GetTrackedUsers() const { return trackedUsers_; }
    std::pair<std::uint32_t, std::uint32_t> GetReportingPeriod() const {
        return {reportingPeriodLow_, reportingPeriodHigh_};
    }
    const std::string& GetReportingAppId() const { return reportingAppId_; }
    // The tutorial on screen: it sets itself when shown and clears the slot when hidden.
    static void SetShownTutorial(const std::shared_ptr<CHierarchyObject>& tutorial);
    static bool IsTutorialShown();
    static std::shared_ptr<CHierarchyObject> GetShownTutorial();

    // Accessors.
    std::uint32_t GetNativeResolutionIndex() const { return nativeResolution_; }
    bool IsWidescreenProject() const { return widescreen_; }
    bool IsSurvey() const { return survey_; }
    bool GetOverrideSceneDeformation() const { return overrideSceneDeformation_; }
    std::int32_t GetDefaultCredentials() const { return defaultCredentials_; }
    float GetDefaultSoundVolume() const { return defaultSoundVolume_; }
    const std::string& GetGameName() const { return gameName_; }
    const std::string& GetCompanyName() const { return companyName_; }
    const std::string& GetVersion() const { return version_; }
    const std::string& GetInGameMenuClassName() const { return inGameMenuClassName_; }
    bool IsDialogOpen() const { return dialogOpen_; }
    bool IsActive() const { return active_; }
    bool IsSaveRequested() const { return saveRequested_; }
    float GetTimeScale() const { return timeScale_; }
    // Every step of the update after the console takes the frame time times this.
    void SetTimeScale(float scale) { timeScale_ = scale; }
    float GetRenderToBitmapCountdown() const { return renderToBitmapCountdown_; }
    std::shared_ptr<CHierarchyObject> GetGameContent() const { return currentGameContent_; }
    // The current content's "Content Type", kNoGameContent without one.
    int GetGameContentType() const override;
    // The current content's play time in milliseconds, 0 without one.
    std::uint32_t GetGameContentValue() const override;
    IVeltoApp* GetApplication() const { return application_; }

    // Cheat jumps (game/project/project_cheats.cpp): the first node of the registry whose "Cheat" is
    // the text, else the current content's (outside every content, the first content's in
    // kind order) is requested; false, with the request as it was, when none is.
    virtual bool SwitchToCheatTarget(const std::string& text);

    // Scene switching and saving (game/project/project_switch.cpp).
    // A switch to the node at the next update (once the preload has ended).
    void RequestStartNode(const std::shared_ptr<CHierarchyObject>& node) { requestedStartNode_ = node; }
    std::shared_ptr<CHierarchyObject> GetRequestedStartNode() const { return requestedStartNode_.lock(); }
    // Shown by F6 while the cheat flag is on; empty otherwise.
    std::shared_ptr<IGfxChart2D> GetDeveloperChart() const { return developerChart_; }
    // Only while no game content is current.
    void RequestPlay(const std::shared_ptr<CHierarchyObject>& node) override;
    bool IsPlayRequested() const { return playRequest_; }
    // The current node inside a game content: the game is brought to where it can resume
    // and saved; then the profiles.
    virtual void SaveAll();
    // sceneAsItIs: no walk to a resumable node; writeDeferred: the content's package is
    // written later by the loading cut scene's saving job.
    void SaveGame(bool sceneAsItIs, bool writeDeferred);
    // Unloads the current content while one is loaded, and forgets it.
    void LeaveGameContent();
    std::shared_ptr<CHierarchyObject> GetSwitchTarget() const { return switchTarget_; }
    std::shared_ptr<CHierarchyObject> GetSwitchSwitcher() const { return switchSwitcher_.lock(); }
    bool IsFadeOutPending() const { return fadeOutPending_; }
    bool IsContentLoaded() const { return contentLoaded_; }
    std::shared_ptr<CHierarchyObject> GetBackNode() const { return backNode_; }
    std::shared_ptr<CHierarchyObject> GetExtrasBackNode() const { return extrasBackNode_; }
    std::shared_ptr<CHierarchyObject> GetMainGameReturnNode() const { return mainGameReturnNode_; }
    // How often an exit switcher asked the host to close.
    int GetCloseRequestCount() const { return closeRequests_; }
    // The fader type of a node: 1 cut scene, 2 main menu, else 0.
    static int GetFaderTypeOf(const CHierarchyObject* node);

protected:
    // The steps of Update in their order (game/project/project_update.cpp); each without the
    // service it drives does nothing.
    virtual void UpdateConsole(float seconds);
    // The input service's reset with true.
    virtual void ResetInput();
    virtual void DispatchInput();
    // The pointer's game-area check (game/project/project_input.cpp).
    virtual void UpdateCursorArea();
    // F6 shows or removes the renderer's statistics chart while the cheat flag is on
    // (game/project/project_developer_keys.cpp).
    virtual void PollDeveloperKeys();
    virtual void UpdateProjectTree(float seconds);
    // The dialogs the project advances itself; the new dialog-open flag.
    virtual bool UpdateDialogs(float seconds);
    virtual void UpdateSoundManager(float seconds);
    virtual void UpdateMusicManager(float seconds);
    // The switch requests in their order; the first found starts a switch.
    virtual void CheckSwitchRequests();
    virtual void UpdateSceneHierarchy(float seconds);
    virtual void UpdateCursor(float seconds);
    // One auto-play step (game/project/project_autoplay.cpp); true when it did something, and the
    // scene then hears notification 8.
    virtual bool RunAutoPlayStep();
    // Carries one hint out as the player would.
    virtual void ExecuteHint(const SHintData& hint);
    virtual void UpdateAchievements();
    // The client size the renderer reports; false without one.
    virtual bool GetRendererClientSize(int& outWidth, int& outHeight);

    // Scene switching (game/project/project_switch.cpp). The hierarchy notifications of a switch
    // (2 before leaving, 4 after, 3 and 5 around the save's re-entry) have no receiver yet.
    virtual void NotifySceneHierarchy(int code) { (void)code; }
    // Posts the close to the application host.
    virtual void RequestHostClose();

private:
    // Fills the slot GetProject reads.
    void PublishAsRunningProject();
    // Clears the flag and activates the scene, which a switch without rendering left inactive.
    void StopAutoPlay();
    // Start's steps (game/project/project_start.cpp).
    void PrepareProfiles();
    void BuildNodeRegistry();
    void StartPreload();
    // On the main thread, once the job has ended.
    void TakeOverPreload();
    // The main-menu node's hierarchy runs its activation and deactivation once.
    void PrepareMainMenu();

    // Dialog management and input hooks.
    // What the first dialog's opening did, undone exactly at the last one's closing.
    struct SDialogEffects {
        bool held = false;
        bool inGame = false;
        bool cursorRequested = false;
        bool soundsPaused = false;
    };
    void NotifySwitchersOfTouch(const std::shared_ptr<CHierarchyObject>& touched);
    // The missed-tap limit was reached.
    void LightLocationSwitchers();
    SDialogEffects dialogEffects_;
    int missedTaps_ = 0;
    bool pointerInGameArea_ = false;

    // Scene switching (game/project/project_switch.cpp).
    struct SSwitchRecord {
        std::shared_ptr<CHierarchyObject> leaving;
        std::weak_ptr<CHierarchyObject> switcher;
        std::shared_ptr<CHierarchyObject> target;
        bool switchValue = false;
    };
    bool RunSwitcherCheck(bool contentOnly, bool reset, SSwitchRecord& outRecord);
    bool ReadSwitcherActive(CHierarchyObject& switcher, std::shared_ptr<IProperty>* outProperty);
    void StartSwitch();
    void StartFade(int direction, const std::shared_ptr<CHierarchyObject>& node);
    void ApplyLeavingZoomRule(const std::shared_ptr<CHierarchyObject>& target);
    // The Extras' page, shown outside every content, has the extras content's files loaded
    // in the background while the player picks a tile (CProject_GameContent::PreloadContent).
    void PreloadContentOfPage(const std::shared_ptr<CHierarchyObject>& page);
    void MoveBetweenContents(std::shared_ptr<CHierarchyObject>& target, bool freshStart, bool fromMainMenuRequest,
                             std::shared_ptr<CProject_GameContent>& outEntered);
    void EnterSwitchTarget(const std::shared_ptr<CHierarchyObject>& target,
                           const std::shared_ptr<CHierarchyObject>& switcher,
                           const std::shared_ptr<CProject_GameContent>& content);
    void PointBackSwitchers();
    void WalkToResumableNode();
    void PostNodeEvent(const std::shared_ptr<CHierarchyObject>& node, std::int32_t kind);
    std::weak_ptr<CHierarchyObject> requestedStartNode_;
    std::weak_ptr<CHierarchyObject> playRequestNode_;
    std::weak_ptr<CHierarchyObject> switchSwitcher_;
    std::shared_ptr<CHierarchyObject> backNode_;
    std::shared_ptr<CHierarchyObject> extrasBackNode_;
    std::shared_ptr<CHierarchyObject> mainGameReturnNode_;
    std::shared_ptr<CHierarchyObject> mainGameContinueNode_;
    bool switchScheduled_ = false;
    int closeRequests_ = 0;
    // "Active" of each switcher class, looked up once: the scan runs every frame.
    std::map<const CClassTypeInfo*, std::shared_ptr<CClassField>> activeFields_;
    // Its view on each switcher, made once; a view whose object is gone is made again.
    std::unordered_map<const CHierarchyObject*, std::shared_ptr<IProperty>> activeProperties_;

    // What the preload's job loads, its own until the main thread takes it over.
    struct SPreload;
    std::shared_ptr<SPreload> preload_;
    std::shared_ptr<IAsyncTask> preloadTask_;
    // The data checks of trees shown before the preload ends wait for it.
    std::unique_ptr<CDataCheckHold> dataCheckHold_;
    std::shared_ptr<CProject_Hierarchy> mainMenuNode_;
    std::map<std::int32_t, std::shared_ptr<CHierarchy>> dialogHierarchies_;
    std::weak_ptr<CCursorObject> cursorObject_;
    std::vector<std::weak_ptr<CHierarchyObject>> switchers_;

    CFadeRegistry fades_;

    // Inside the hierarchy render started by Render.
    bool renderingTree_ = false;
    // Registered properties.
    reference_ptr<CHierarchyObject> startupHierarchy_;
    reference_ptr<CHierarchyObject> commonZoomScene_;
    std::string surveyUrl_;
    std::string gameIdCE_;
    std::string gameIdSE_;
    bool isCE_ = true;
    bool survey_ = false;
    bool widescreen_ = false;
    std::uint32_t nativeResolution_ = 1;
    std::string gameName_ = "UNKNOWN_GAME_NAME";
    std::string companyName_ = "Quorvane";
    std::string version_ = "0.1";
    bool overrideSceneDeformation_ = false;
    std::int32_t defaultCredentials_ = 0;
    std::string inGameMenuClassName_ = "CInGameMenuDialog";
    float screenScrollSpeed_ = 300.0f;
    float defaultSoundVolume_ = 0.7f;
    bool eventReporting_ = false;
    std::uint32_t trackedUsers_ = 0;
    std::uint32_t reportingPeriodLow_ = 0;
    std::uint32_t reportingPeriodHigh_ = 0;
    std::string reportingAppId_;

    // Run-time state.
    std::shared_ptr<CHierarchyObject> currentNode_;
    std::shared_ptr<CHierarchy> sceneHierarchy_;
    std::shared_ptr<CHierarchyObject> switchLeaving_;
    std::shared_ptr<CHierarchyObject> switchTarget_;
    std::int32_t switchValue_ = 0;
    bool mainMenuRequest_ = false;
    bool playRequest_ = false;
    std::shared_ptr<CHierarchyObject> currentGameContent_;
    std::array<std::weak_ptr<CProject_GameContent>, kGameContentSlots> gameContents_;
    std::weak_ptr<CProject_TapSettings> tapSettings_;
    std::weak_ptr<CProject_Achievements> achievements_;
    bool contentLoaded_ = false;
    bool savingDisabled_ = false;
    std::shared_ptr<CHierarchy> templatesHierarchy_;
    std::map<NodePosition, SNodeEntry> nodeRegistry_;
    float timeScale_ = 1.0f;
    float renderToBitmapCountdown_ = 2.0f;
    bool dialogOpen_ = false;
    bool zoomClosed_ = false;
    bool fadeOutPending_ = false;
    bool keepFade_ = false;
    bool inMainMenu_ = false;
    std::array<int, 2> clientSize_{0, 0};
    bool saveRequested_ = false;
    bool autoPlay_ = false;
    bool autoPlayStopAfterStep_ = false;
    bool renderWhileAutoPlaying_ = true;
    int autoPlayFailures_ = 0;
    std::weak_ptr<CHierarchyObject> fastForwardAction_;
    std::uint8_t hierarchyOption_ = 0;
    bool tagFlag_ = false;
    bool fullscreen_ = false;
    bool fullscreenChoice_ = false;
    // The next switch is RequestFullscreen's for a window that does not fit, not a choice.
    bool forcedSwitchPending_ = false;
    bool windowFits_ = false;
    bool fullscreenSwitchDisabled_ = false;
    bool aspectCorrection_ = false;
    SIntSize displaySize_;
    SIntSize largestClientSize_;
    SIntSize windowSize_;
    SIntSize screenResolution_;
    SIntSize gameResolution_;
    bool active_ = true;
    IVeltoApp* application_ = nullptr;
    std::shared_ptr<IGfxChart2D> developerChart_;
};

} // namespace Velto
