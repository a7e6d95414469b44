/*
 * Describes the project's saved settings, triggers and script functions to the reflection system,
 * and holds the state that other nodes ask the project for. When the project takes its hierarchy,
 * it becomes that hierarchy's owner, which is how nodes and actions find it. Nodes then register
 * themselves here (achievements, tap settings, game contents) and are held weakly, so each query
 * has to cope with a node that is gone. Activation pauses or resumes the current content's play
 * time and raises a process-wide input-reset flag that the update takes.
 */
#include "game/project/project.h"
#include "game/profiles/profile_manager.h"

#include "audio/music/music_manager.h"
#include "core/config_interface.h"
#include "core/kyve_interface.h"
#include "game/project/project_achievements.h"
#include "game/project/project_game_content.h"
#include "game/project/project_nodes.h"
#include "game/project/project_settings.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/input.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

#include <atomic>

namespace Velto {

VELTO_RTTI_CLASS(CProject, CHierarchyRoot, "CProject", kClassProjectNode | 0x08 | 0x10);

namespace {

// The editor's drop-down marker.
constexpr std::uint32_t kDropDown = kFieldFlag40;
constexpr const char* kReportingGroup = "Event Reporting";

// One flag for the whole process, not one per project, because the functions around it are static.
// Several requests before a clear count as one.
std::atomic<bool> g_inputResetRequested{false};

} // namespace

CProject::CProject() = default;

// Each field binds a name to a member by its offset, so renaming a string here changes the name
// the property is known by, while the member can be renamed freely.
bool CProject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProject;
    classInfo->AddField(SetFieldDescription(
        CreateReferenceField<CHierarchyObject>("", "StartUp Hierarchy", VELTO_FIELD_OFFSET(C, startupHierarchy_)),
        "Select a hierarchy to load as the first one when the game is launched."));
    classInfo->AddField(SetFieldDescription(
        CreateReferenceField<CHierarchyObject>("", "Common ZoomScene", VELTO_FIELD_OFFSET(C, commonZoomScene_)),
        "Default zoom scene to be used if a custom one is not set for a location."));
    classInfo->AddField(CreateStringField("", "SurveyUrl", VELTO_FIELD_OFFSET(C, surveyUrl_)));
    classInfo->AddField(CreateStringField("", "Game ID CE", VELTO_FIELD_OFFSET(C, gameIdCE_)));
    classInfo->AddField(CreateStringField("", "Game ID SE", VELTO_FIELD_OFFSET(C, gameIdSE_)));
    // ApplyFieldFlags works on the field that AddField returns, so the flags are set once the
    // field belongs to the class.
    ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "is_ce", VELTO_FIELD_OFFSET(C, isCE_))),
                    kFieldFlagReported);
    classInfo->AddField(CreateBoolField("", "Survey", VELTO_FIELD_OFFSET(C, survey_)));
    classInfo->AddField(CreateBoolField("", "Widescreen Project", VELTO_FIELD_OFFSET(C, widescreen_)));
    ApplyFieldFlags(
        classInfo->AddField(CreateUIntField("", "Native Resolution", VELTO_FIELD_OFFSET(C, nativeResolution_))),
        kDropDown);
    classInfo->AddField(CreateStringField("", "Game name", VELTO_FIELD_OFFSET(C, gameName_)));
    classInfo->AddField(CreateStringField("", "Company name", VELTO_FIELD_OFFSET(C, companyName_)));
    classInfo->AddField(CreateStringField("", "Version", VELTO_FIELD_OFFSET(C, version_)));
    classInfo->AddField(
        CreateBoolField("", "Override Scene Deformation", VELTO_FIELD_OFFSET(C, overrideSceneDeformation_)));
    ApplyFieldFlags(
        classInfo->AddField(CreateIntField("", "Default Credentials", VELTO_FIELD_OFFSET(C, defaultCredentials_))),
        kDropDown);
    ApplyFieldFlags(classInfo->AddField(CreateStringField("", "In Game Menu Class Name",
                                                          VELTO_FIELD_OFFSET(C, inGameMenuClassName_))),
                    kDropDown);
    classInfo->AddField(SetFieldDescription(
        CreateFloatField("", "Screen scroll speed", VELTO_FIELD_OFFSET(C, screenScrollSpeed_)),
        "Speed of scrolling the screen with item"));
    classInfo->AddField(CreateFloatField("", "Default sound volume", VELTO_FIELD_OFFSET(C, defaultSoundVolume_)));
    // The fields from here on share a named group; the ones above pass an empty group name.
    ApplyFieldFlags(classInfo->AddField(CreateBoolField(kReportingGroup, "Enable Event Reporting",
                                                        VELTO_FIELD_OFFSET(C, eventReporting_))),
                    kFieldFlagReported);
    ApplyFieldFlags(classInfo->AddField(
                        CreateUIntField(kReportingGroup, "Tracked Users", VELTO_FIELD_OFFSET(C, trackedUsers_))),
                    kFieldFlagReported);
    ApplyFieldFlags(classInfo->AddField(CreateUIntField(kReportingGroup, "Reporting Period Low",
                                                        VELTO_FIELD_OFFSET(C, reportingPeriodLow_))),
                    kFieldFlagReported);
    ApplyFieldFlags(classInfo->AddField(CreateUIntField(kReportingGroup, "Reporting Period High",
                                                        VELTO_FIELD_OFFSET(C, reportingPeriodHigh_))),
                    kFieldFlagReported);
    ApplyFieldFlags(classInfo->AddField(CreateStringField(kReportingGroup, "Reporting App ID",
                                                          VELTO_FIELD_OFFSET(C, reportingAppId_))),
                    kFieldFlagReported);

    // These triggers carry no arguments and are known by name alone, so code that fires one must
    // use exactly the same spelling.
    for (const char* event : {"OnFocusLost", "OnShowInGameMenu", "OnLoadingThreadDone", "OnSavingThreadDone",
                              "OnOpenDialog", "SwitchMap", "OnShowDialog", "OnHideDialog", "UpdateWorkingThread"})
        classInfo->AddTrigger(CreateVoidTriggerDef(event));

    // Binds the names scripts call to member functions; a changed signature has to remain one that
    // MakeFunctionDef accepts.
    classInfo->AddFunction(MakeFunctionDef("QueryRenderToBitmap", &C::QueryRenderToBitmap));
    classInfo->AddFunction(MakeFunctionDef("NotifyOnFadeOutEnd", &C::NotifyOnFadeOutEnd));
    classInfo->AddFunction(MakeFunctionDef("OnInGameMenuDialogHide", &C::OnInGameMenuDialogHide));
    classInfo->AddFunction(MakeFunctionDef("DoSwitchMap", &C::DoSwitchMap));
    return true;
}

// The playlists are reset on each change, whichever contents are left and entered; without a music
// manager nothing happens.
void CProject::OnGameContentChanged(const std::shared_ptr<CHierarchyObject>&,
                                    const std::shared_ptr<CHierarchyObject>&) {
    if (const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance())
        music->ResetPlaylists();
}

// The project itself offers no input target: the answer is empty and outFound keeps the value the
// caller gave it.
std::shared_ptr<CHierarchyObject> CProject::FindInputTarget(const vec2&, bool, bool&) { return nullptr; }

void CProject::QueryRenderToBitmap() {}

} // namespace Velto

namespace Velto {

// The owner first: the tree's nodes (the tap settings, the game contents) reach the
// project through it while the file loads. The process-wide project and the profile
// manager's project join here with the display settings.
void CProject::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CHierarchyRoot::SetHierarchy(hierarchy);
    PublishAsRunningProject();
    // The hierarchy can be empty here, and then there is nothing to own. CPlayerFinishedGameAction
    // is one user of this link: it casts GetOwner() back to CProject.
    if (hierarchy)
        hierarchy->SetOwner(GetSelf());
    std::int32_t useSave = 0;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IConfig> config = core != nullptr ? core->GetConfig() : nullptr;
    // Saving is on only when a configuration exists, holds "USE_SAVE" and the value is not 0. The
    // tests run left to right, so a missing engine core or configuration ends them before GetInt
    // is called.
    savingDisabled_ = !config || !config->GetInt("USE_SAVE", useSave) || useSave == 0;
    // The game makes the project's hierarchy outside editor mode; the editor's keeps no profiles.
    if (core != nullptr && hierarchy && !hierarchy->IsEditorMode())
        if (const std::shared_ptr<CProfileManager> profiles = core->GetProfileManager())
            profiles->SetProject(DynamicCast<CProject>(LockSelf()));
}

void CProject::PostAchievementEvent(const AchievementEvent& event) {
    if (const std::shared_ptr<CProject_Achievements> achievements = GetAchievements())
        achievements->PostEvent(event);
}

// The slot is weak: a second node is ignored while the first lives, but once the first is
// destroyed the next registration takes its place.
void CProject::RegisterAchievements(const std::shared_ptr<CProject_Achievements>& achievements) {
    if (achievements_.lock())
        return;
    achievements_ = achievements;
}

// The tests run in order and the first match decides. IsKindOf also accepts derived classes,
// unlike the exact test in FindGameContentOf, so a new class derived from one listed here needs
// its own test before its base's.
int CProject::GetCurrentNodeKind() const {
    const CHierarchyObject* node = currentNode_.get();
    if (node == nullptr)
        return 8;
    const auto is = [node](const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return node->IsKindOf(classInfo.get());
    };
    if (is(CProject_Location::StaticClassInfo()))
        return 0;
    if (is(CProject_HOGame::StaticClassInfo()))
        return 1;
    if (is(CProject_CutSceneWorkingThread::StaticClassInfo()) || is(CProject_CutScene::StaticClassInfo()))
        return 2;
    if (is(CProject_MiniGame::StaticClassInfo()))
        return 3;
    if (is(CProject_Diary::StaticClassInfo()))
        return 4;
    if (is(CProject_Zoom::StaticClassInfo()))
        return 5;
    // The cast is valid only because the kind test before "&&" has passed. A CProject_Hierarchy
    // that is not the main menu falls through to the dialogs test and then to 8.
    if (is(CProject_Hierarchy::StaticClassInfo()) && static_cast<const CProject_Hierarchy*>(node)->IsMainMenu())
        return 6;
    if (is(CProject_Dialogs::StaticClassInfo()))
        return 7;
    return 8;
}

void CProject::RegisterTapSettings(const std::shared_ptr<CProject_TapSettings>& settings) {
    if (tapSettings_.lock())
        return;
    tapSettings_ = settings;
}

// Kinds 0, 1 and 2 have slots. kNoGameContent is 4 and so falls outside, which lets callers pass
// GetGameContentType() straight in and get an empty answer when no content is current.
std::shared_ptr<CProject_GameContent> CProject::GetGameContentOfKind(int kind) const {
    if (kind < 0 || kind >= kGameContentSlots)
        return nullptr;
    return gameContents_[static_cast<std::size_t>(kind)].lock();
}

// An empty content clears the slot, and a kind outside the slots is ignored. The array does not
// keep the content alive.
void CProject::SetGameContentOfKind(int kind, const std::shared_ptr<CProject_GameContent>& content) {
    if (kind >= 0 && kind < kGameContentSlots)
        gameContents_[static_cast<std::size_t>(kind)] = content;
}

std::shared_ptr<CProject_GameContent> CProject::FindGameContentOf(const CHierarchyObject* object) {
    if (object == nullptr)
        return nullptr;
    const CClassTypeInfo* content = CProject_GameContent::StaticClassInfo().get();
    // The walk begins at the parent, so a game content passed in is not its own answer. An object
    // directly in a content finds it on the first step; one outside all contents reaches the root
    // and gets empty.
    for (const CHierarchyObject* up = object->GetParentObject(); up != nullptr; up = up->GetParentObject()) {
        // The exact class test is what permits the unchecked cast; an ancestor of a derived class
        // is passed over and the walk goes on.
        if (up->IsClassExactly(content))
            return std::static_pointer_cast<CProject_GameContent>(up->GetSelf());
    }
    return nullptr;
}

void CProject::SetGameContentActive(bool active) {
    const std::shared_ptr<CProject_GameContent> content = DynamicCast<CProject_GameContent>(currentGameContent_);
    // Pausing returns here, so it raises no input reset; only activation does.
    if (!active) {
        if (content)
            content->SetPaused(true);
        return;
    }
    if (content) {
        content->SetPaused(false);
        // The tick restarts from now, so the time spent paused is not added to the play time.
        content->RestartLastTick();
    }
    RequestInputReset();
}

// Records the project's own state, then passes it on. Calling SetGameContentActive directly pauses
// the content but leaves active_ as it was.
void CProject::SetActive(bool active) {
    active_ = active;
    SetGameContentActive(active);
}

void CProject::RequestInputReset() { g_inputResetRequested.store(true); }

bool CProject::IsInputResetRequested() { return g_inputResetRequested.load(); }

void CProject::ClearInputResetRequest() { g_inputResetRequested.store(false); }

// The current content is stored as a plain hierarchy object, so each query casts it; an object of
// another class counts as no content.
int CProject::GetGameContentType() const {
    const std::shared_ptr<CProject_GameContent> content = DynamicCast<CProject_GameContent>(currentGameContent_);
    return content ? content->GetContentType() : kNoGameContent;
}

// An answer of 0 can also come from a content with no time played yet; GetGameContentType tells
// the two cases apart.
std::uint32_t CProject::GetGameContentValue() const {
    const std::shared_ptr<CProject_GameContent> content = DynamicCast<CProject_GameContent>(currentGameContent_);
    return content ? content->GetPlayTime() : 0;
}

} // namespace Velto
