/*
 * Runs the actions that steer the game as a whole: starting or resuming play, setting difficulty,
 * counting progress, fast-forwarding, collecting achievements, opening extras and links. Several
 * of them find the project through the owner of their hierarchy and the player's data through the
 * active profile, and answer false when what they need is missing. Starting a game is the one flow
 * that spans several events: Execute decides which dialogs are needed, the dialogs call back
 * through named triggers, and the loading screen is requested once the last dialog has closed. The
 * choices made on the way live in the action's members, which Execute resets on each run.
 */
#include "scripting/game_flow_actions.h"

#include "audio/music/music_manager.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "hierarchy/hierarchy.h"
#include "io/json_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scripting/game_state_conditions.h"
#include "scripting/targets/dialogs.h"
#include "scripting/targets/project_targets.h"

namespace Velto {

VELTO_RTTI_CLASS(CPlayGameAction, CActionLogic, "CPlayGameAction", 0);
VELTO_RTTI_CLASS(CSetDifficultyAction, CActionLogic, "CSetDifficultyAction", 0);
VELTO_RTTI_CLASS(CPushGameProgressAction, CActionLogic, "CPushGameProgressAction", 0);
VELTO_RTTI_CLASS(CFastForwardAction, CActionLogic, "CFastForwardAction", 0);
VELTO_RTTI_CLASS(CCheckBonusChapterUnlockedAction, CActionLogic, "CCheckBonusChapterUnlockedAction", 0);
VELTO_RTTI_CLASS(CCollectAchievementAction, CActionLogic, "CCollectAchievementAction", 0);
VELTO_RTTI_CLASS(CShowExtrasPageAction, CActionLogic, "CShowExtrasPageAction", 0);
VELTO_RTTI_CLASS(COpenURLAction, CActionLogic, "COpenURLAction", 0);

namespace {

const CNamedClass kCutSceneWorkingThreadClass("CProject_CutSceneWorkingThread");
constexpr float kDialogFadeSeconds = 0.125f;
// These two values serve both as the argument of SaveGameExists and as chosenContent_, so a change
// to one affects the save lookup and the choice of loading screen.
constexpr std::int32_t kMainGame = 0;
constexpr std::int32_t kCollectorsEdition = 1;
// The project's content type outside every game content.
constexpr int kNoContentType = 4;

// Pairs a dialog's event with the function of the action it calls. Both are looked up by name: the
// function names must match those given to MakeFunctionDef in CPlayGameAction::RegisterMembers.
struct SConnection {
    const char* event;
    const char* function;
};
constexpr SConnection kContentDialogConnections[] = {
    {"OnSEClick", "OnSelectedSE"},
    {"OnCEClick", "OnSelectedCE"},
    {"OnDialogHide", "OnContentDialogHide"},
    {"OnDialogHiden", "OnContentDialogHiden"},
};
constexpr SConnection kDifficultyDialogConnections[] = {
    {"OnAccept", "OnDifficultyAccepted"},
    {"OnCancel", "OnDifficultyCanceled"},
    {"OnDialogHide", "OnDifficultyDialogHide"},
    {"OnDialogHiden", "OnDifficultyDialogHiden"},
};

// Null when there is no profile manager or no active profile, so callers test the result before
// use.
std::shared_ptr<IProfileTarget> ActiveProfile() {
    const std::shared_ptr<IProfileManagerTarget> manager = GetProfileManagerTarget();
    return manager ? manager->GetActiveProfileTarget() : nullptr;
}

// The project owning the action's hierarchy; null without one.
IProjectTarget* ProjectOf(const CHierarchyObject& action, std::shared_ptr<CHierarchyObject>& outKeepAlive) {
    // The returned raw pointer refers to the object held by outKeepAlive. The caller must keep
    // that variable in scope for as long as it uses the project.
    outKeepAlive = action.GetHierarchyOwner();
    return AsScriptTarget<IProjectTarget>(outKeepAlive, kProjectClass);
}

std::shared_ptr<CHierarchy> HierarchyOf(const CHierarchyObject& object) {
    return std::dynamic_pointer_cast<CHierarchy>(object.GetHierarchy());
}

// False when the dialog is null or does not implement IDialogTarget. The caller's hierarchy is
// passed on as it is found, and may be null.
bool ShowOverHierarchyOf(const CHierarchyObject& caller, const std::shared_ptr<CHierarchyObject>& dialog) {
    IDialogTarget* shown = dialog ? dynamic_cast<IDialogTarget*>(dialog.get()) : nullptr;
    if (shown == nullptr)
        return false;
    shown->Show(HierarchyOf(caller), kDialogFadeSeconds);
    return true;
}

template <std::size_t N>
bool Connect(const std::shared_ptr<CHierarchyObject>& dialog, const std::shared_ptr<CRttiClass>& action,
             const SConnection (&connections)[N]) {
    bool ok = true;
    // ConnectTriggerOnce stands left of && so that the remaining events are still connected after
    // one fails; the result is true only if all succeeded.
    for (const SConnection& connection : connections)
        ok = dialog->ConnectTriggerOnce(connection.event, action, connection.function, false) && ok;
    return ok;
}

// Takes the dialog as a CRttiClass, the form in which an event's sender arrives, and must use the
// same table as Connect so that each pair made there is undone.
template <std::size_t N>
void Disconnect(const std::shared_ptr<CRttiClass>& dialog, const std::shared_ptr<CRttiClass>& action,
                const SConnection (&connections)[N]) {
    if (!dialog)
        return;
    for (const SConnection& connection : connections)
        dialog->DisconnectTrigger(connection.event, action, connection.function);
}

} // namespace

// Play game.

bool CPlayGameAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPlayGameAction;
    CClassTypeInfo::BeginGroup("Loading Screens");
    bool ok = classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "New Game SE",
                                                                         VELTO_FIELD_OFFSET(C, newGameSE))) != nullptr;
    ok = classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "New Game CE",
                                                                    VELTO_FIELD_OFFSET(C, newGameCE))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "From Save SE",
                                                                    VELTO_FIELD_OFFSET(C, fromSaveSE))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "From Save CE",
                                                                    VELTO_FIELD_OFFSET(C, fromSaveCE))) != nullptr &&
         ok;
    // Ends the "Loading Screens" group, so that what is registered after it does not fall under
    // that heading.
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(MakeFunctionDef("OnSelectedSE", &C::OnSelectedSE)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnSelectedCE", &C::OnSelectedCE)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnContentDialogHide", &C::OnContentDialogHide)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnContentDialogHiden", &C::OnContentDialogHiden)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnDifficultyAccepted", &C::OnDifficultyAccepted)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnDifficultyCanceled", &C::OnDifficultyCanceled)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnDifficultyDialogHide", &C::OnDifficultyDialogHide)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnDifficultyDialogHiden", &C::OnDifficultyDialogHiden)) && ok;
    return ok;
}

// Decides from the saved games and the collector's edition state whether to ask for the content,
// for the difficulty, for both or for neither. It returns while a dialog may still be open; the
// game then starts from that dialog's events. True does not tell whether a dialog was shown or a
// game started.
bool CPlayGameAction::Execute() {
    contentDialogWanted_ = true;
    difficultyWantedSE_ = true;
    difficultyWantedCE_ = true;
    // The saved games are looked up once here. StartGame reads these flags later to choose between
    // a new-game and a from-save screen, so the answer stays the same throughout the dialogs.
    unsavedSE_ = !SaveGameExists(kMainGame);
    unsavedCE_ = !SaveGameExists(kCollectorsEdition);

    std::shared_ptr<CHierarchyObject> keepAlive;
    IProjectTarget* project = ProjectOf(*this, keepAlive);
    const std::shared_ptr<IProfileTarget> profile = ActiveProfile();
    if (project == nullptr || !project->IsCE()) {
        // Without a collector's-edition part there is no content to choose.
        contentDialogWanted_ = false;
        // Only the main game is left: without its saved game the difficulty is asked first, with
        // one the game resumes at once.
        difficultyWantedSE_ = unsavedSE_;
    } else if (profile && profile->IsCEContentEnabled()) {
        // The difficulty follows either choice only when neither content has a saved game.
        difficultyWantedSE_ = unsavedSE_ && unsavedCE_;
        // With a main game saved but no collector's edition save, both flags are false: choosing
        // the collector's edition skips the difficulty dialog and StartGame takes newGameCE.
        difficultyWantedCE_ = difficultyWantedSE_;
    } else if (!unsavedSE_) {
        // The collector's edition exists but is not enabled, or there is no profile: a saved main
        // game resumes without questions. If the main game has no save, no branch applies and the
        // defaults set at the top stand, so the content dialog appears and either choice leads to
        // the difficulty dialog.
        contentDialogWanted_ = false;
        difficultyWantedSE_ = false;
    }

    // Clears what an earlier run left behind, such as a choice whose dialog never finished. This
    // must precede showing a dialog, since its events read and set these members.
    chosenContent_ = kNoContent;
    contentChosen_ = false;
    difficultyNeeded_ = false;
    difficultyAccepted_ = false;
    if (contentDialogWanted_) {
        ShowContentDialog();
    } else {
        chosenContent_ = kMainGame;
        if (difficultyWantedSE_)
            ShowDifficultyDialog();
        else
            StartGame();
    }
    return true;
}

// Only records the choice. The next step waits for the dialog's hide events, which read
// contentChosen_ and difficultyNeeded_.
void CPlayGameAction::OnSelectedSE() {
    chosenContent_ = kMainGame;
    contentChosen_ = true;
    difficultyNeeded_ = difficultyWantedSE_;
}

void CPlayGameAction::OnSelectedCE() {
    chosenContent_ = kCollectorsEdition;
    contentChosen_ = true;
    difficultyNeeded_ = difficultyWantedCE_;
}

void CPlayGameAction::OnContentDialogHide() {
    // The first hide event handles the choice that needs a difficulty, and OnContentDialogHiden
    // the one that does not, so one choice never leads to both. Clearing contentChosen_ keeps a
    // repeated event from opening the difficulty dialog again.
    if (contentChosen_ && difficultyNeeded_) {
        contentChosen_ = false;
        ShowDifficultyDialog();
    }
}

void CPlayGameAction::OnContentDialogHiden(const SEventCallInfo& info) {
    // The triggers are removed whether or not a choice was made, so the next showing connects them
    // afresh. A dialog closed without a choice leaves contentChosen_ false and starts nothing.
    DisconnectContentDialog(info.sender);
    if (contentChosen_ && !difficultyNeeded_) {
        contentChosen_ = false;
        StartGame();
    }
}

void CPlayGameAction::OnDifficultyDialogHiden(const SEventCallInfo& info) {
    DisconnectDifficultyDialog(info.sender);
    // The game starts only after an accepted difficulty, and the flag is cleared first so that one
    // acceptance starts one game.
    if (difficultyAccepted_) {
        difficultyAccepted_ = false;
        StartGame();
    }
}

// Maps the chosen content and its save state to one of four screens: the collector's edition with
// a saved game gives fromSaveCE, without one newGameCE. False when no content is chosen, the
// reference does not resolve to the cut-scene class, or GoToLoadingScreen refuses it.
bool CPlayGameAction::StartGame() {
    const reference_ptr<CHierarchyObject>* node = nullptr;
    if (chosenContent_ == kMainGame)
        node = unsavedSE_ ? &newGameSE : &fromSaveSE;
    else if (chosenContent_ == kCollectorsEdition)
        node = unsavedCE_ ? &newGameCE : &fromSaveCE;
    else
        return false;
    const std::shared_ptr<CHierarchyObject> screen = ResolveNamedClass(*node, kCutSceneWorkingThreadClass);
    return screen && GoToLoadingScreen(screen);
}

bool CPlayGameAction::GoToLoadingScreen(const std::shared_ptr<CHierarchyObject>& node) {
    if (!node)
        return false;
    std::shared_ptr<CHierarchyObject> keepAlive;
    // The song is stopped before the new screen is requested; a missing music manager does not
    // hold up the request. True means that a node was given, even when there is no project to play
    // it.
    if (IProjectTarget* project = ProjectOf(*this, keepAlive)) {
        if (const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance())
            music->StopSong();
        project->RequestPlay(node);
    }
    return true;
}

bool CPlayGameAction::ShowDialog(const std::shared_ptr<CHierarchyObject>& dialog, bool content) {
    if (!dialog)
        return false;
    // The triggers are connected before the dialog is shown, so that its events find their
    // handlers. If connecting fails, the dialog stays closed, since its answer might not reach
    // this action.
    if (!(content ? ConnectContentDialog(dialog) : ConnectDifficultyDialog(dialog)))
        return false;
    return ShowOverHierarchyOf(*this, dialog);
}

bool CPlayGameAction::ShowContentDialog() { return ShowDialog(FindContentDialog(), true); }

bool CPlayGameAction::ShowDifficultyDialog() { return ShowDialog(FindDifficultyDialog(), false); }

std::shared_ptr<CHierarchyObject> CPlayGameAction::FindContentDialog() const {
    std::shared_ptr<CHierarchyObject> keepAlive;
    const IProjectTarget* project = ProjectOf(*this, keepAlive);
    const std::shared_ptr<CHierarchyObject> dialog =
        project != nullptr ? project->FindDialogForContent("CPlayGameContentDialog") : nullptr;
    // The project looks the dialog up by name, so its class is checked as well; an object of
    // another class counts as not found.
    return dialog && kPlayGameContentDialogClass.IsClassOf(*dialog) ? dialog : nullptr;
}

std::shared_ptr<CHierarchyObject> CPlayGameAction::FindDifficultyDialog() const {
    std::shared_ptr<CHierarchyObject> keepAlive;
    const IProjectTarget* project = ProjectOf(*this, keepAlive);
    const std::shared_ptr<CHierarchyObject> dialog =
        project != nullptr ? project->FindDialogForContent("CPlayGameDifficultyDialog") : nullptr;
    return dialog && kPlayGameDifficultyDialogClass.IsClassOf(*dialog) ? dialog : nullptr;
}

bool CPlayGameAction::ConnectContentDialog(const std::shared_ptr<CHierarchyObject>& dialog) {
    const std::shared_ptr<IHierarchy> hierarchy = GetHierarchy();
    // In editor mode nothing is connected, and ShowDialog therefore shows nothing. An action
    // without a hierarchy is treated as running in the game.
    if (!dialog || (hierarchy && hierarchy->IsEditorMode()))
        return false;
    return Connect(dialog, GetSelf(), kContentDialogConnections);
}

void CPlayGameAction::DisconnectContentDialog(const std::shared_ptr<CRttiClass>& dialog) {
    Disconnect(dialog, GetSelf(), kContentDialogConnections);
}

bool CPlayGameAction::ConnectDifficultyDialog(const std::shared_ptr<CHierarchyObject>& dialog) {
    const std::shared_ptr<IHierarchy> hierarchy = GetHierarchy();
    if (!dialog || (hierarchy && hierarchy->IsEditorMode()))
        return false;
    return Connect(dialog, GetSelf(), kDifficultyDialogConnections);
}

void CPlayGameAction::DisconnectDifficultyDialog(const std::shared_ptr<CRttiClass>& dialog) {
    Disconnect(dialog, GetSelf(), kDifficultyDialogConnections);
}

// Difficulty and progress.

bool CSetDifficultyAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return ApplyFieldFlags(classInfo->AddField(CreateIntField(
                               "", kDifficultyName, VELTO_FIELD_OFFSET(CSetDifficultyAction, difficulty))),
                           kFieldFlag40) != nullptr;
}

// Without an active profile there is nowhere to store the difficulty, and the action answers
// false.
bool CSetDifficultyAction::Execute() {
    const std::shared_ptr<IProfileTarget> profile = ActiveProfile();
    if (!profile)
        return false;
    profile->SetDifficulty(difficulty);
    return true;
}

bool CPushGameProgressAction::Execute() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    const IProjectTarget* project = ProjectOf(*this, keepAlive);
    // A missing project is treated like a project outside every game content: no progress is
    // counted and the answer is false.
    const int content = project != nullptr ? project->GetGameContentType() : kNoContentType;
    if (content == kNoContentType)
        return false;
    // Progress is counted for the content being played. Without an active profile nothing is
    // counted, yet the action still answers true.
    if (const std::shared_ptr<IProfileTarget> profile = ActiveProfile())
        profile->IncrementProgress(content);
    return true;
}

// Fast-forward.

bool CFastForwardAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    bool ok = SetFieldDescription(classInfo->AddField(CreateBoolField(
                                      "", kWithResourcesName, VELTO_FIELD_OFFSET(CFastForwardAction, withResources))),
                                  "When selected, the game will load resources in fast forward mode.") != nullptr;
    // This field holds no value and so has no offset. Its name is also the group that
    // AreStopConditionsMet checks, so both must keep using kStopConditionsName.
    ok = SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", kStopConditionsName)),
                                       kFieldFlagEditorKind1),
                       FindClassListProvider("CCondition")) != nullptr &&
         ok;
    return ok;
}

bool CFastForwardAction::Execute() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    IProjectTarget* project = ProjectOf(*this, keepAlive);
    if (project == nullptr)
        return false;
    // The action passes itself along with the resource setting, and the project's answer becomes
    // its own.
    return project->StartFastForward(GetSelf(), withResources);
}

bool CFastForwardAction::AreStopConditionsMet() { return CheckConditionGroup(kStopConditionsName, 1); }

// The bonus-chapter notice, achievements and extras.

bool CCheckBonusChapterUnlockedAction::Execute() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    const IProjectTarget* project = ProjectOf(*this, keepAlive);
    const std::shared_ptr<IProfileTarget> profile = ActiveProfile();
    if (project == nullptr || !profile)
        return false;
    // The notice is due only while the content is enabled and the profile has not recorded it as
    // shown. When it is not due the action still answers true; false means that the project, the
    // profile or a usable dialog is missing.
    if (profile->IsCEContentEnabled() && !profile->IsCEContentNotifyShown()) {
        const std::shared_ptr<CHierarchyObject> dialog = project->FindDialogForContent("CBonusChapterUnlockedDialog");
        // Showing the dialog records in the profile that the player was told.
        if (!dialog || !kBonusChapterUnlockedDialogClass.IsClassOf(*dialog) || !ShowOverHierarchyOf(*this, dialog))
            return false;
    }
    return true;
}

bool CCollectAchievementAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldDescription(
               classInfo->AddField(CreateReferenceField<CHierarchyObject>(
                   "", kAchievementName, VELTO_FIELD_OFFSET(CCollectAchievementAction, achievement))),
               "Select EventAchievement object which should be collected while this action is fired.") != nullptr;
}

bool CCollectAchievementAction::Execute() {
    const std::shared_ptr<CHierarchyObject> target = ResolveNamedClass(achievement, kEventAchievementClass);
    // An unset reference or an object of another class ends as a null target here, and nothing is
    // collected.
    IEventAchievementTarget* collected = AsScriptTarget<IEventAchievementTarget>(target, kEventAchievementClass);
    if (collected == nullptr)
        return false;
    collected->Collect(GetSelf());
    return true;
}

bool CShowExtrasPageAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CHierarchyObject>(
               "", "Target ExtrasPage", VELTO_FIELD_OFFSET(CShowExtrasPageAction, page))) != nullptr;
}

bool CShowExtrasPageAction::Execute() {
    const std::shared_ptr<CHierarchyObject> target = ResolveNamedClass(page, kExtrasPageClass);
    IExtrasPageTarget* shown = AsScriptTarget<IExtrasPageTarget>(target, kExtrasPageClass);
    // The page's own answer is returned, so false can mean either that no extras page was found or
    // that it did not show.
    return shown != nullptr && shown->Show();
}

// Web links.

bool COpenURLAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = COpenURLAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateStringField("", kURLName, VELTO_FIELD_OFFSET(C, url))) != nullptr;
    ok = classInfo->AddField(CreateBoolField("", kInternalBrowserName, VELTO_FIELD_OFFSET(C, internalBrowser))) !=
             nullptr &&
         ok;
    return ok;
}

// The url text is first tried as a key in the JSON settings, and a non-empty string found there is
// opened in its place. Otherwise the text itself is opened as the link. With both empty nothing is
// opened, and the answer is true in every case.
bool COpenURLAction::Execute() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IJSONManager> json = core != nullptr ? core->GetJSONManager() : nullptr;
    // A link from the settings file is refused by the opener just like one in the data.
    const std::string stored = json ? json->GetString(url) : std::string();
    if (!stored.empty())
        OpenExternal(stored);
    else if (!url.empty())
        OpenExternal(url);
    return true;
}

} // namespace Velto
