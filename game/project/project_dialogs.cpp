// The project's dialog management: what the first dialog's opening and the last dialog's
// closing change, the per-frame dialog update, the dialog map by content type, and the
// in-game menu with the navigation keys Enter and Escape.
#include "game/project/project.h"

#include "audio/sound/sound_manager.h"
#include "core/kyve_interface.h"
#include "game/project/project_constants.h"
#include "game/project/project_game_content.h"
#include "game/project/project_nodes.h"
#include "game/project/project_peers.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/open_dialog.h"
#include "hierarchy/visible_object.h"
#include "input/cursor.h"
#include "input/input.h"
#include "input/input_types.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_type_info.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/rtti_system.h"
#include "scene/cutscene_peers.h"
#include "scene/zoom_peers.h"

namespace Velto {
namespace {

// Null goes in and comes out as null, so callers pass the result of a failed lookup straight in
// and test only the returned pointer.
IProjectDialog* AsProjectDialog(CHierarchyObject* object) { return dynamic_cast<IProjectDialog*>(object); }

bool IsFadingDialog(CHierarchyObject* object) {
    const auto* dialog = dynamic_cast<const IOpenDialog*>(object);
    return dialog != nullptr && dialog->IsFading();
}

std::shared_ptr<ICursor> LockCursor() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

std::shared_ptr<IWidgetsInputManager> LockWidgetsInputManager() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    return input ? input->GetWidgetsInputManager() : nullptr;
}

// The engine core's sound manager (the process-wide one in the game).
std::shared_ptr<CSoundManager> LockSoundManager() {
    // The process-wide instance steps in both when there is no core and when the core has no sound
    // manager.
    IKyve* core = GetEngineCore();
    if (std::shared_ptr<CSoundManager> sound = core != nullptr ? core->GetSoundManager() : nullptr)
        return sound;
    return CSoundManager::GetInstance();
}

// The running gestures end and the next pointer event starts afresh.
void CancelGestures() {
    if (const std::shared_ptr<IWidgetsInputManager> manager = LockWidgetsInputManager())
        manager->Reset();
}

void ReleaseSelectedItem() {
    if (ISelectedItemPeer* peer = SelectedItemPeerSlot())
        peer->ReleaseSelectedItem();
}

bool IsOfClass(const CHierarchyObject* node, const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return node != nullptr && node->IsKindOf(classInfo.get());
}

} // namespace

// Each opening refreshes the switcher list, but the cursor, sound and filter changes happen only
// for the first dialog, so stacked dialogs do not apply them twice. OnDialogClosed undoes them
// when the last one goes.
void CProject::OnDialogOpened(bool firstDialog) {
    // The list is rebuilt before the early return, so a second or third dialog refreshes it as
    // well. IsSwitcherStarting reads it later.
    switchers_.clear();
    CollectHierarchySwitchers();
    if (!firstDialog)
        return;
    // What is done here is recorded, so that the closing (or leaving the scene) undoes
    // exactly that, whatever node is current by then.
    dialogEffects_ = SDialogEffects{};
    // Marks that there is something to undo; without it ReleaseDialogEffects returns at once. It
    // is set for dialogs outside the game too, because the input filter entry is added in both
    // cases.
    dialogEffects_.held = true;
    if (currentNode_ && IsInGameContent(currentNode_.get())) {
        dialogEffects_.inGame = true;
        // The flag is set only when a cursor was there to take the request, so the release never
        // withdraws a request that was not made.
        if (const std::shared_ptr<ICursor> cursor = LockCursor()) {
            cursor->SetCursor(kCursorRequestDialogs, "Default");
            dialogEffects_.cursorRequested = true;
        }
        FireTrigger("OnOpenDialog");
        if (sceneHierarchy_)
            CancelGestures();
        ReleaseSelectedItem();
        if (const std::shared_ptr<CSoundManager> sound = LockSoundManager()) {
            sound->SetAllHeld(true);
            dialogEffects_.soundsPaused = true;
        }
    } else {
        FireTrigger("OnShowDialog");
    }
    // While any dialog is open only widgets receive input.
    if (const std::shared_ptr<IWidgetsInputManager> manager = LockWidgetsInputManager())
        manager->GetFilter().AddAllowedClass(kWidgetFilterClassName, kWidgetFilterEntryDialogs);
}

// The order matters here: the recorded inGame flag is read first, since ReleaseDialogEffects
// resets the record, and the effects are undone before the trigger, so its handlers run with the
// cursor request withdrawn and the sounds released.
void CProject::OnDialogClosed(bool lastDialog) {
    if (!lastDialog)
        return;
    // Either source is enough. If the dialog opened in game content and the current node has since
    // changed to a menu, the record still says true.
    const bool inGame = dialogEffects_.inGame || (currentNode_ && IsInGameContent(currentNode_.get()));
    const std::shared_ptr<IWidgetsInputManager> manager = LockWidgetsInputManager();
    if (inGame && manager)
        manager->GetFilter().SetForceNoFilter(false);
    ReleaseDialogEffects();
    FireTrigger("OnHideDialog");
    // ReleaseDialogEffects clears this entry as well, but it returns early when no effects are
    // held; clearing it here covers that case.
    if (manager)
        manager->GetFilter().ClearEntry(kWidgetFilterEntryDialogs);
}

// Can be called repeatedly: the first call empties the record and later calls find held false.
// Only effects that were recorded are reversed.
void CProject::ReleaseDialogEffects() {
    if (!dialogEffects_.held)
        return;
    // The record is copied and reset before any outside call, so a nested call would find nothing
    // left to release.
    const SDialogEffects effects = dialogEffects_;
    dialogEffects_ = SDialogEffects{};
    if (effects.cursorRequested)
        if (const std::shared_ptr<ICursor> cursor = LockCursor())
            cursor->SetCursor(kCursorRequestDialogs, std::string());
    if (effects.soundsPaused)
        if (const std::shared_ptr<CSoundManager> sound = LockSoundManager())
            sound->SetAllHeld(false);
    if (const std::shared_ptr<IWidgetsInputManager> manager = LockWidgetsInputManager())
        manager->GetFilter().ClearEntry(kWidgetFilterEntryDialogs);
}

// Advances the dialogs and returns whether the game should pause for them. Outside game content
// the result is false and no dialog is updated here. With zero seconds nothing is advanced, but
// the result is still worked out.
bool CProject::UpdateDialogs(float seconds) {
    if (!sceneHierarchy_)
        return false;
    const bool inGame = currentNode_ && IsInGameContent(currentNode_.get());
    std::vector<std::shared_ptr<CHierarchyObject>> menuStack;
    sceneHierarchy_->CollectDialogsFromClass(inGameMenuClassName_, true, menuStack);
    // An open in-game menu takes over: every dialog collected for its class gets the time step,
    // the other dialogs get none, and the game pauses whatever PausesGame would say.
    if (!menuStack.empty()) {
        if (seconds != 0.0f && inGame)
            for (const std::shared_ptr<CHierarchyObject>& dialog : menuStack)
                dialog->Update(seconds);
        return inGame;
    }
    // Without the menu only the top dialog moves on; those beneath it stand still.
    if (const std::shared_ptr<CHierarchyObject> top = sceneHierarchy_->GetTopDialog(); top && seconds != 0.0f && inGame)
        top->Update(seconds);
    std::vector<std::shared_ptr<CHierarchyObject>> open;
    sceneHierarchy_->CollectDialogsFromClass("CDialog", false, open);
    // Any open dialog can ask for the pause, not just the top one, so a pausing dialog keeps its
    // effect when another one covers it.
    for (const std::shared_ptr<CHierarchyObject>& dialog : open)
        if (const IProjectDialog* behaviour = AsProjectDialog(dialog.get()); behaviour != nullptr && behaviour->PausesGame())
            return inGame;
    return false;
}

// The first hierarchy registered for a content type stays; a later one for the same type is
// ignored, and so is a null one.
void CProject::RegisterDialogHierarchy(std::int32_t contentType, const std::shared_ptr<CHierarchy>& hierarchy) {
    if (hierarchy)
        dialogHierarchies_.try_emplace(contentType, hierarchy);
}

std::shared_ptr<CHierarchy> CProject::GetDialogHierarchy(std::int32_t contentType) const {
    const auto found = dialogHierarchies_.find(contentType);
    return found != dialogHierarchies_.end() ? found->second : nullptr;
}

// Searches from the current content type down to 0, so a specific content can bring its own dialog
// and otherwise falls back to a lower type. With type 2 and hierarchies registered for 2 and 0, it
// looks in 2, skips 1 and ends with 0. Without game content only type 0 is searched.
std::shared_ptr<CHierarchyObject> CProject::FindDialogForContent(const std::string& className) const {
    const int start = currentGameContent_ ? GetGameContentType() : 0;
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className);
    if (!classInfo)
        return nullptr;
    for (int type = start; type >= 0; --type) {
        const std::shared_ptr<CHierarchy> hierarchy = GetDialogHierarchy(type);
        if (!hierarchy)
            continue;
        const std::shared_ptr<CHierarchyObjectCollection> found = hierarchy->CollectObjectsOfClass(classInfo);
        if (!found || found->GetObjects().empty())
            continue;
        const std::shared_ptr<CHierarchyObject>& first = found->GetObjects().front();
        // The first hierarchy that has an object of the class decides. If that object is not a
        // project dialog the search ends with null instead of going on to a lower type.
        return AsProjectDialog(first.get()) != nullptr ? first : nullptr;
    }
    return nullptr;
}

std::shared_ptr<CHierarchyObject> CProject::FindInGameMenuDialog() const {
    return FindDialogForContent(inGameMenuClassName_);
}

void CProject::ShowBadScreenSizeInfo() {
    const std::shared_ptr<CHierarchyObject> dialog = FindDialogForContent("CInfoBadScreenSizeDialog");
    if (IProjectDialog* behaviour = AsProjectDialog(dialog.get()))
        behaviour->Show(GetCurrentScene(), kDialogFadeSeconds);
}

void CProject::ShowBadScreenSizeDialog() { ShowBadScreenSizeInfo(); }

void CProject::CloseSceneDialogs() {
    if (const std::shared_ptr<CHierarchy> scene = GetCurrentScene())
        scene->CloseOpenDialogs(nullptr, true, 0.0f);
}

// The switchers are held weakly, so those destroyed since the last collection are skipped. One
// counts as starting only if it has an Active property, the property can be read as a bool and its
// value is true.
bool CProject::IsSwitcherStarting() const {
    for (const std::weak_ptr<CHierarchyObject>& weak : switchers_) {
        const std::shared_ptr<CHierarchyObject> switcher = weak.lock();
        bool active = false;
        if (const std::shared_ptr<IProperty> property = switcher ? switcher->FindProperty("Active", "") : nullptr)
            if (property->GetBool(active) && active)
                return true;
    }
    return false;
}

// Opens the menu only if each condition below permits it; otherwise it returns silently. Callers
// therefore cannot assume that a menu is showing afterwards.
void CProject::ShowInGameMenu(bool immediately) {
    if (!currentGameContent_)
        return;
    // The menu never opens over another dialog.
    if (sceneHierarchy_ && sceneHierarchy_->GetTopDialog())
        return;
    // A current node of another type gives null here and does not forbid the menu; only a
    // CProject_Hierarchy can refuse it.
    const auto* node = dynamic_cast<const CProject_Hierarchy*>(currentNode_.get());
    if ((node != nullptr && !node->AllowsInGameMenu()) || fadeOutPending_)
        return;
    if (IsSwitcherStarting())
        return;
    if (IsOfClass(currentNode_.get(), CProject_CutScene::StaticClassInfo()))
        return;
    const std::shared_ptr<CHierarchyObject> menu = FindInGameMenuDialog();
    IProjectDialog* behaviour = AsProjectDialog(menu.get());
    if (behaviour == nullptr)
        return;
    behaviour->Show(sceneHierarchy_, immediately ? 0.0f : kDialogFadeSeconds);
    // behaviour and menu are two views of one object: the first shows it, the second carries the
    // trigger connection that OnInGameMenuDialogHide removes again.
    menu->ConnectTriggerOnce("OnHide", LockSelf(), "OnInGameMenuDialogHide", false);
}

// The menu carries the connection only while it is open.
void CProject::OnInGameMenuDialogHide(const SEventCallInfo& info) {
    if (info.sender)
        info.sender->DisconnectTrigger("OnHide", LockSelf(), "OnInGameMenuDialogHide");
}

// Handles one key press as a chain in which the first step that applies ends the call. Enter
// concerns only the top dialog, the Back key only a showing diary, and Escape runs through dialog,
// talk, map, cutscene, zoom, extras page and menus in that order. Moving a step changes what
// Escape closes first.
void CProject::OnNavigationKey(std::int32_t key, std::int32_t modifiers, bool handled) {
    const std::shared_ptr<CHierarchyObject> top = sceneHierarchy_ ? sceneHierarchy_->GetTopDialog() : nullptr;
    if (key == kKeyEnter) {
        // Alt+Enter is the program's full-screen switch: the dialog on top stays open.
        if ((modifiers & kModifierAlt) != 0)
            return;
        // A dialog that is already fading is left alone, so repeated presses do not start its
        // hiding again.
        if (IProjectDialog* dialog = AsProjectDialog(top.get());
            dialog != nullptr && !IsFadingDialog(top.get()) && dialog->ClosesOnEnterKey())
            dialog->Hide(false, kDialogFadeSeconds);
        return;
    }
    if (key != kKeyEscape && key != kKeyBack)
        return;
    // A showing diary closes first, unless its button is busy opening or closing it.
    if (IShowingDiaryPeer* diary = ShowingDiaryPeerSlot(); diary != nullptr && diary->CloseShowingDiary())
        return;
    if (key != kKeyEscape)
        return;
    std::shared_ptr<CHierarchyObject> playingCutscene;
    // Only the first playing invoker is remembered. It is used further down, after dialogs, talks
    // and maps have had their turn, and only in the extras.
    if (const std::shared_ptr<CClassTypeInfo> invokerClass = FindClass("CCutsceneInvoker");
        invokerClass && sceneHierarchy_)
        if (const auto invokers = sceneHierarchy_->CollectObjectsOfClass(invokerClass))
            for (const std::shared_ptr<CHierarchyObject>& invoker : invokers->GetObjects())
                if (const ICutsceneInvokerPeer* peer = AsCutsceneInvokerPeer(invoker.get());
                    peer != nullptr && peer->IsPlaying()) {
                    playingCutscene = invoker;
                    break;
                }
    // A top dialog uses up Escape even when it refuses to close or is fading, so nothing beneath
    // it reacts.
    if (top) {
        if (IProjectDialog* dialog = AsProjectDialog(top.get());
            dialog != nullptr && dialog->ClosesOnBackKey() && !IsFadingDialog(top.get()))
            dialog->Hide(true, kDialogFadeSeconds);
        return;
    }
    // An open talk closes before the map and the menus, as its goodbye would.
    if (IOpenTalkPeer* talks = OpenTalkPeerSlot(); talks != nullptr && talks->CloseOpenTalk(sceneHierarchy_.get()))
        return;
    // A visible travel map closes before the menus.
    if (IVisibleMapPeer* maps = VisibleMapPeerSlot(); maps != nullptr && maps->HideVisibleMap(sceneHierarchy_.get()))
        return;
    const bool inExtras = IsOfClass(currentNode_.get(), CProject_Extras::StaticClassInfo());
    if (playingCutscene && inExtras) {
        playingCutscene->StopAnimations();
        return;
    }
    if (!currentGameContent_) {
        const std::shared_ptr<CHierarchyObject> zoomScene = FindZoomSceneByHierarchy(sceneHierarchy_.get(), true);
        const std::shared_ptr<CHierarchyObject> content = zoomScene ? GetOpenZoomContent() : nullptr;
        // Zoom content that belongs to another hierarchy is not closed from this scene.
        if (content && content->GetOwningHierarchy() == sceneHierarchy_.get()) {
            CancelGestures();
            ReleaseSelectedItem();
            // Hiding the shown content closes the zoom.
            if (auto* visible = dynamic_cast<CVisibleObject*>(content.get()))
                visible->Hide();
            else if (const std::shared_ptr<IProperty> property = content->FindProperty("Visible", ""))
                property->SetBool(false);
            return;
        }
    }
    if (inExtras) {
        const std::shared_ptr<CClassTypeInfo> containerClass = FindClass("CExtrasPageContainer");
        const auto containers =
            containerClass && sceneHierarchy_ ? sceneHierarchy_->CollectObjectsOfClass(containerClass) : nullptr;
        if (containers)
            for (const std::shared_ptr<CHierarchyObject>& container : containers->GetObjects()) {
                auto* peer = dynamic_cast<IExtrasPageContainerPeer*>(container.get());
                // Goes up one page in the first container that has a parent page. When none has
                // one, the key falls through to the menu steps below.
                if (const std::shared_ptr<CHierarchyObject> parent = peer ? peer->GetCurrentParentPage() : nullptr) {
                    peer->ShowPage(parent);
                    return;
                }
            }
    }
    const auto* node = dynamic_cast<const CProject_Hierarchy*>(currentNode_.get());
    // With game content set, Escape ends here whether or not the menu opens, so the main menu and
    // quit steps below apply only without it.
    if (currentGameContent_) {
        if (node == nullptr || node->AllowsInGameMenu())
            ShowInGameMenu(false);
        return;
    }
    if (node != nullptr && node->BackSwitchesToMainMenu()) {
        RequestMainMenu();
        return;
    }
    // The handled flag holds back only the quit question; all steps above act even on a key that
    // was already handled.
    if (handled)
        return;
    if (GetCurrentNodeKind() == 6 || (node != nullptr && node->BackExitsGame())) {
        // No game content is set at this point, so the lookup searches only the dialog hierarchy
        // of type 0.
        const std::shared_ptr<CHierarchyObject> question = FindDialogForContent("CQuestionQuitDialog");
        if (IProjectDialog* dialog = AsProjectDialog(question.get()))
            dialog->Show(sceneHierarchy_, kDialogFadeSeconds);
    }
}

} // namespace Velto
