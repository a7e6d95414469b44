// Scene switching: the requests the update takes, the switcher scan, the fades, the switch
// itself, the save that brings the game to a node it can resume at, and the shutdown.
#include "game/project/project.h"

#include "audio/sound/sound_manager.h"
#include "core/in_game_console.h"
#include "core/io_manager_interface.h"
#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/platform_helpers.h"
#include "core/string_utils.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project_achievements.h"
#include "game/project/project_game_content.h"
#include "game/project/project_nodes.h"
#include "game/zoom/switcher_peer.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/hierarchy.h"
#include "input/active_widgets_filter.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/rtti_cast.h"
#include "scene/fader_scenario.h"
#include "scene/zoom_peers.h"

#include <set>

namespace Velto {

namespace {

// Names of the chain that runs a switch: the fader's OnEnd calls NotifyOnFadeOutEnd, which
// connects DoSwitchMap to the project's SwitchMap.
constexpr const char* kOnEnd = "OnEnd";
constexpr const char* kNotifyOnFadeOutEnd = "NotifyOnFadeOutEnd";
constexpr const char* kSwitchMap = "SwitchMap";
constexpr const char* kDoSwitchMap = "DoSwitchMap";
constexpr const char* kUpdateWorkingThread = "UpdateWorkingThread";
constexpr const char* kAfterEnterTarget = "AfterEnterTarget";
constexpr float kRenderToBitmapSeconds = 2.0f;
// Achievement event of a scene node of a content.
constexpr std::int32_t kNodeEvent = 8;
constexpr std::int32_t kNodeEntered = 1;
constexpr std::int32_t kNodeLeft = 2;

bool IsClassNamed(const CHierarchyObject* node, const char* className) {
    return node != nullptr && node->GetClassName() == className;
}

// Extras nodes may be entered from inside a game: extras with the flag, strategy guides.
bool IsExtrasNode(const CHierarchyObject* node) {
    const auto* hierarchy = dynamic_cast<const CProject_Hierarchy*>(node);
    return hierarchy != nullptr && hierarchy->CanEnterFromGame();
}

bool HasCustomZoomScene(const CHierarchyObject* node) {
    const auto* hierarchy = dynamic_cast<const CProject_Hierarchy*>(node);
    return hierarchy != nullptr && hierarchy->GetCustomZoomScene() != nullptr;
}

bool IsCutSceneNode(const CHierarchyObject* node) {
    return node != nullptr && node->IsKindOf(CProject_CutScene::StaticClassInfo());
}

// Null for a null object or one without the interface. The result owns nothing, so callers keep
// the shared pointer while they use it.
ISwitcherPeer* AsSwitcher(const std::shared_ptr<CHierarchyObject>& object) {
    return dynamic_cast<ISwitcherPeer*>(object.get());
}

// `lower` must already be lower case, as only `text` is folded. "MainMenu" equals "mainmenu";
// "MainMenu2" fails at the end, where i is 8 but the text has 9 characters.
bool IsAsciiNoCase(const std::string& text, const char* lower) {
    std::size_t i = 0;
    for (; i < text.size() && lower[i] != '\0'; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return i == text.size() && lower[i] == '\0';
}

std::shared_ptr<CProfileManager> ProfileManager() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetProfileManager() : nullptr;
}

} // namespace

// Gives 1 for cut scenes including derived classes, 2 for the main menu by exact class name or
// node name, and 0 for the rest, null included. StartFade turns the number into a fader slot.
int CProject::GetFaderTypeOf(const CHierarchyObject* node) {
    if (node == nullptr)
        return 0;
    if (node->IsKindOf(CProject_CutScene::StaticClassInfo()))
        return 1;
    if (node->GetClassName() == "CProject_MainMenu" || IsAsciiNoCase(node->GetName(), "mainmenu"))
        return 2;
    return 0;
}

// Both tests are needed: a switch to the main menu may have a target and no switcher, while an
// exit switcher has no target.
bool CProject::IsSwitchPending() { return switchTarget_ != nullptr || switchSwitcher_.lock() != nullptr; }

// Only notes the request; CheckSwitchRequests takes it. It is ignored while a game content is
// current.
void CProject::RequestPlay(const std::shared_ptr<CHierarchyObject>& node) {
    if (currentGameContent_)
        return;
    playRequestNode_ = node;
    playRequest_ = true;
}

// Nothing is written yet. The flag waits until EnterSwitchTarget opens a scene fit for saving, or
// until another SaveGame clears it.
void CProject::RequestSave() {
    if (GetGameContentType() == 2 || autoPlay_)
        return;
    saveRequested_ = true;
}

void CProject::RequestHostClose() {
    ++closeRequests_;
    PostCloseToHost(GetPlatformHost());
}

// Requests.

void CProject::CheckSwitchRequests() {
    // One source is served per call, in this order: the requested start node, the main menu, Play,
    // then the scene's switchers. A lower one waits while a higher one is set.
    bool found = false;
    if (!requestedStartNode_.expired()) {
        if (std::shared_ptr<CHierarchyObject> node = requestedStartNode_.lock()) {
            switchTarget_ = std::move(node);
            switchLeaving_.reset();
            switchSwitcher_.reset();
            found = true;
        }
        requestedStartNode_.reset();
    } else if (mainMenuRequest_) {
        if (mainMenuNode_) {
            // mainMenuRequest_ stays set until DoSwitchMap, which needs it to tell that the player
            // asked for the menu. The repeats this causes on later calls stop in StartSwitch while
            // the switch is under way.
            switchTarget_ = mainMenuNode_;
            found = true;
        } else {
            // Without a main menu node the request can never be met; left set, it would block Play
            // and the switchers for good.
            mainMenuRequest_ = false;
        }
    } else if (playRequest_) {
        playRequest_ = false;
        if (std::shared_ptr<CHierarchyObject> node = playRequestNode_.lock()) {
            switchTarget_ = std::move(node);
            found = true;
        }
        // Dropped even when the node is gone, so a dead request is not tried again.
        playRequestNode_.reset();
    } else if (sceneHierarchy_ && switchSwitcher_.expired()) {
        // Scanned only while no live switcher is pending, so a second switcher cannot take over
        // during the fade-out of the first.
        SSwitchRecord record;
        if (RunSwitcherCheck(false, true, record)) {
            switchLeaving_ = record.leaving;
            switchSwitcher_ = record.switcher;
            switchTarget_ = record.target;
            switchValue_ = record.switchValue ? 1 : 0;
            found = true;
        }
    }
    if (found)
        StartSwitch();
}

namespace {

// outProperty is written only on success, so the caller's pointer is untouched when the switcher
// is inactive.
bool ReadActiveFrom(const std::shared_ptr<IProperty>& property, std::shared_ptr<IProperty>* outProperty) {
    bool active = false;
    if (!property || !property->GetBool(active) || !active)
        return false;
    if (outProperty != nullptr)
        *outProperty = property;
    return true;
}

} // namespace

// Uses two caches because the scan runs every frame: the "Active" field by class and a property
// view by object. A class without the field is cached as null, so it is not searched again.
bool CProject::ReadSwitcherActive(CHierarchyObject& switcher, std::shared_ptr<IProperty>* outProperty) {
    const CClassTypeInfo* classInfo = switcher.GetClassTypeInfo().get();
    auto found = activeFields_.find(classInfo);
    if (found == activeFields_.end())
        found = activeFields_.emplace(classInfo, classInfo ? classInfo->FindField("Active") : nullptr).first;
    if (!found->second)
        return false;
    std::shared_ptr<IProperty>& view = activeProperties_[&switcher];
    // The key is a bare address that a new object may reuse, so the view must still refer to this
    // very switcher. With 10 switchers listed, pruning starts above 2 * 10 + 16 = 36 views.
    if (!view || view->GetObject().get() != static_cast<const CRttiClass*>(&switcher)) {
        // Views of switchers that are gone go once they outnumber the live ones.
        if (activeProperties_.size() > 2 * switchers_.size() + 16)
            std::erase_if(activeProperties_, [](const auto& entry) { return !entry.second || !entry.second->GetObject(); });
        // Looked up afresh because the pruning may have erased the entry that `view` refers to;
        // `view` must not be used from here on.
        std::shared_ptr<IProperty>& made = activeProperties_[&switcher];
        made = CreateFieldProperty(switcher, found->second);
        return ReadActiveFrom(made, outProperty);
    }
    return ReadActiveFrom(view, outProperty);
}

// Finds the first active switcher that leads somewhere. True with a target means a switch, true
// without one means leaving the game. `contentOnly` passes over targets outside the contents;
// without `reset` the scan only looks and leaves "Active" as it is.
bool CProject::RunSwitcherCheck(bool contentOnly, bool reset, SSwitchRecord& outRecord) {
    // While a background job is polled the player stays in the loading cut scene.
    // Made once: the check runs every frame, and the name is too long to be kept inline.
    static const std::string kUpdateWorkingThreadName = kUpdateWorkingThread;
    if (FindTrigger(kUpdateWorkingThreadName))
        return false;
    for (const std::weak_ptr<CHierarchyObject>& entry : switchers_) {
        const std::shared_ptr<CHierarchyObject> object = entry.lock();
        ISwitcherPeer* switcher = AsSwitcher(object);
        std::shared_ptr<IProperty> active;
        if (switcher == nullptr || !ReadSwitcherActive(*object, &active))
            continue;
        // Read before the reset: any write of "Active" clears the mark.
        outRecord.switchValue = switcher->IsSwitchValueSet();
        // Done before the target is examined, so a switcher passed over below loses its "Active"
        // too and is not met again on the next scan.
        if (reset)
            active->SetBool(false);
        outRecord.switcher = object;
        const std::shared_ptr<CHierarchyObject> target = switcher->GetSwitchTargetNode();
        if (target) {
            if (contentOnly && !IsInGameContent(target.get())) {
                outRecord.switcher.reset();
                continue;
            }
            outRecord.leaving.reset();
            outRecord.target = target;
            return true;
        }
        if (switcher->IsExitGameSwitcher()) {
            // The record keeps the switcher, which is how DoSwitchMap recognises the exit. In the
            // save's walk the missing target ends the loop.
            outRecord.target.reset();
            return true;
        }
        outRecord.switcher.reset();
    }
    return false;
}

// Tells the zoom scene of the node being left whether the target brings its own. It is applied at
// the request and again in DoSwitchMap, because the target can change during the fade.
void CProject::ApplyLeavingZoomRule(const std::shared_ptr<CHierarchyObject>& target) {
    if (!currentNode_)
        return;
    const std::shared_ptr<CHierarchyObject> zoomScene = GetZoomSceneFor(currentNode_);
    if (IZoomScenePeer* peer = AsZoomScenePeer(zoomScene.get()))
        peer->ApplyForceOneScene(HasCustomZoomScene(target.get()));
}

void CProject::StartSwitch() {
    ApplyLeavingZoomRule(switchTarget_);
    // A request taken while a switch runs only changes where it goes.
    if (fadeOutPending_ || switchScheduled_)
        return;
    const std::shared_ptr<CHierarchyObject> switcher = switchSwitcher_.lock();
    // A no-fade switcher goes straight to what the fader's end would have called. The switch
    // itself still waits for SwitchMap.
    if (ISwitcherPeer* hierarchySwitcher = AsSwitcher(switcher); hierarchySwitcher && hierarchySwitcher->IsNoFade())
        NotifyOnFadeOutEnd(SEventCallInfo{});
    else
        StartFade(1, currentNode_);
}

// Direction 1 fades out and 0 fades in. Slots 0 to 2 hold the fade-ins by fader type and 3 to 5
// the fade-outs: leaving a main menu is 2 + 3 = slot 5.
void CProject::StartFade(int direction, const std::shared_ptr<CHierarchyObject>& node) {
    const std::size_t slot = static_cast<std::size_t>(GetFaderTypeOf(node.get()) + (direction == 1 ? 3 : 0));
    const std::shared_ptr<CFaderScenario> fader = fades_.GetSlot(slot);
    if (fader)
        if (CHierarchyObject* parent = fader->GetParentObject())
            while (parent->MoveForward()) {
            }
    // A fader that lies outside the current scene's hierarchy is not played. A fade-in is then
    // skipped, and a fade-out counts as finished at once.
    const bool inScene = fader && sceneHierarchy_ && fader->GetOwningHierarchy() == sceneHierarchy_.get();
    if (direction == 0) {
        if (!inScene)
            return;
        fader->Play();
        // Set by MoveBetweenContents on the way back from extras: the fade-in is run to its end at
        // once, so the scene appears without it. The flag serves one fade.
        if (keepFade_) {
            keepFade_ = false;
            sceneHierarchy_->FinishAllAnimations(fader);
            ShowInGameMenu(true);
        }
        return;
    }
    // Must precede the direct call below, which clears it. Set afterwards, it would stay true and
    // StartSwitch would refuse every later request.
    fadeOutPending_ = true;
    if (!inScene) {
        NotifyOnFadeOutEnd(SEventCallInfo{});
        return;
    }
    // Connected before Play, so that an end reported immediately is not missed.
    fader->ConnectTriggerOnce(kOnEnd, LockSelf(), kNotifyOnFadeOutEnd, false);
    if (CHierarchyObject* parent = fader->GetParentObject())
        if (const std::shared_ptr<IProperty> visible = parent->FindProperty("Visible", ""))
            visible->SetBool(true);
    fader->Play();
}

void CProject::NotifyOnFadeOutEnd(const SEventCallInfo& info) {
    // The sender is empty when the fade was skipped, and then there is no connection to undo.
    if (info.sender)
        info.sender->DisconnectTrigger(kOnEnd, LockSelf(), kNotifyOnFadeOutEnd);
    fadeOutPending_ = false;
    // A second call before the update adds nothing: DoSwitchMap runs once.
    ConnectTriggerOnce(kSwitchMap, LockSelf(), kDoSwitchMap, false);
    // Covers the time between the fade's end and DoSwitchMap, so that StartSwitch does not begin a
    // second fade for the same switch.
    switchScheduled_ = true;
}

void CProject::PostNodeEvent(const std::shared_ptr<CHierarchyObject>& node, std::int32_t kind) {
    AchievementEvent event;
    event.eventId = kNodeEvent;
    event.eventKind = kind;
    event.sender = GetSelf();
    event.argument = node;
    PostAchievementEvent(event);
}

// The switch.

void CProject::DoSwitchMap() {
    switchScheduled_ = false;
    const std::shared_ptr<CHierarchyObject> switcher = switchSwitcher_.lock();
    if (ISwitcherPeer* exit = AsSwitcher(switcher); exit && exit->IsExitGameSwitcher()) {
        switchSwitcher_.reset();
        switchTarget_.reset();
        RequestHostClose();
        return;
    }
    const std::shared_ptr<CProject_GameContent> leavingContent = FindGameContentOf(currentNode_.get());
    if (leavingContent)
        ApplyLeavingZoomRule(switchTarget_);
    // The pending fields are emptied before any scene code runs, so a request raised during the
    // switch is not wiped at its end. The save's walk also sees no pending target and scans the
    // switchers itself.
    std::shared_ptr<CHierarchyObject> target = std::move(switchTarget_);
    switchTarget_.reset();
    switchSwitcher_.reset();
    if (!target)
        return;
    const auto* targetNode = dynamic_cast<const CProject_Hierarchy*>(target.get());
    inMainMenu_ = targetNode != nullptr && targetNode->IsMainMenu();
    // Read before the flag is cleared; MoveBetweenContents uses it to skip the save.
    const bool fromMainMenuRequest = mainMenuRequest_ && target == mainMenuNode_;
    if (target == mainMenuNode_)
        mainMenuRequest_ = false;
    playRequest_ = false;
    keepFade_ = false;
    ISwitcherPeer* hierarchySwitcher = AsSwitcher(switcher);
    const bool freshStart = hierarchySwitcher != nullptr && hierarchySwitcher->IsForceNewGameSwitcher();

    if (sceneHierarchy_) {
        // Stage 2 is announced before Leave and 4 after it; the save's walk sends 3 and 5 at the
        // same two points.
        NotifySceneHierarchy(2);
        if (leavingContent)
            ApplyLeavingZoomRule(target);
        sceneHierarchy_->Leave();
        NotifySceneHierarchy(4);
        ResetInput();
        sceneHierarchy_->Deactivate();
    }
    ReleaseDialogEffects();

    const std::shared_ptr<CProject_GameContent> targetContent = FindGameContentOf(target.get());
    bool releaseZoomContents = true;
    // When leaving a content node, true only for a target in a content that has no zoom scene of
    // its own and is not a plain cut scene. A location without a custom zoom scene gives true, a
    // CProject_CutScene gives false unless it is an extras node.
    if (leavingContent)
        releaseZoomContents = targetContent && !HasCustomZoomScene(target.get()) &&
                              (!IsClassNamed(target.get(), "CProject_CutScene") || IsExtrasNode(target.get()));
    // Held until the switch ends: the HUD may lie in the hierarchy being dropped.
    const std::shared_ptr<CHierarchyObject> heldHud = PrepareTopScenesForSwitch(releaseZoomContents);

    if (leavingContent)
        PostNodeEvent(currentNode_, kNodeLeft);

    // Taken before the move, which may reset currentGameContent_. EnterSwitchTarget can then still
    // pass the content just left to the node's OnEntered.
    const std::shared_ptr<CProject_GameContent> contentAtStart = DynamicCast<CProject_GameContent>(currentGameContent_);
    std::shared_ptr<CProject_GameContent> entered;
    MoveBetweenContents(target, freshStart, fromMainMenuRequest, entered);

    sceneHierarchy_.reset();
    switchers_.clear();
    currentNode_ = target;
    const std::string fileName = targetNode != nullptr ? targetNode->GetHierarchyFileName() : std::string();
    if (targetNode != nullptr && !fileName.empty()) {
        const auto found = nodeRegistry_.find(LookUpNodePosition(*target));
        // Set by EnterSwitchTarget for loading cut scenes. The used hierarchy is cleared and the
        // file loaded into a new one, so the scene starts afresh.
        if (found != nodeRegistry_.end() && found->second.node == target && found->second.reloadRequested) {
            IKyve* core = GetEngineCore();
            if (found->second.hierarchy)
                found->second.hierarchy->Clear();
            found->second.hierarchy =
                core != nullptr ? std::static_pointer_cast<CHierarchy>(core->CreateHierarchy(false, false)) : nullptr;
            if (found->second.hierarchy) {
                found->second.hierarchy->SetOwner(GetSelf());
                found->second.hierarchy->LoadFile(found->second.fileName);
            }
            found->second.reloadRequested = false;
        }
        sceneHierarchy_ = GetHierarchyOfNode(target);
    }
    // Without a hierarchy currentNode_ has still moved to the target, but no scene is entered.
    if (sceneHierarchy_)
        EnterSwitchTarget(target, switcher, entered ? entered : contentAtStart);
    PreloadContentOfPage(target);
    renderToBitmapCountdown_ = kRenderToBitmapSeconds;
}

// Handles three cases: entering another content, moving without a change of content (extras
// included), and leaving for a node outside the contents. `target` is replaced when a restored
// game resumes elsewhere; `outEntered` is set only in the first case.
void CProject::MoveBetweenContents(std::shared_ptr<CHierarchyObject>& target, bool freshStart,
                                   bool fromMainMenuRequest, std::shared_ptr<CProject_GameContent>& outEntered) {
    const std::shared_ptr<CProject_GameContent> current = DynamicCast<CProject_GameContent>(currentGameContent_);
    const std::shared_ptr<CProject_GameContent> targetContent = FindGameContentOf(target.get());
    // A preload is for the content the player enters next, with the profile it was made for.
    for (int kind = 0; kind < kGameContentSlots; ++kind)
        if (const std::shared_ptr<CProject_GameContent> content = GetGameContentOfKind(kind);
            content && content != targetContent)
            content->DropPreload();
    const bool targetIsExtras = IsExtrasNode(target.get());
    const bool currentIsExtras = IsExtrasNode(currentNode_.get());
    const bool currentInContent = IsInGameContent(currentNode_.get());

    // Extras nodes do not change the current content, so the game stays loaded while the player
    // visits them.
    if (targetContent && targetContent != current && !targetIsExtras) {
        backNode_.reset();
        currentGameContent_ = targetContent;
        OnGameContentChanged(current, targetContent);
        const bool restore = !freshStart && !savingDisabled_;
        // The extras' content holds puzzles picked one by one from a page: the tile's own board
        // opens, not the one whose scene held the HUD when the content was last left.
        const bool continues = targetContent->GetContentType() != kExtrasGameContent;
        // LoadContent is called in any case. Its node replaces the target only when a save was to
        // be restored, one was returned and the content is not the extras' own.
        if (const std::shared_ptr<CProject_Hierarchy> resume = targetContent->LoadContent(restore);
            restore && resume && continues)
            target = resume;
        contentLoaded_ = true;
        outEntered = targetContent;
        return;
    }
    // An extras node on either side means the content is kept, so going from the game to extras
    // and back unloads nothing.
    const bool leaving = current && !targetContent && !targetIsExtras && !currentIsExtras;
    if (!leaving) {
        if (!targetContent && !targetIsExtras) {
            backNode_.reset();
            return;
        }
        const auto* node = dynamic_cast<const CProject_Hierarchy*>(currentNode_.get());
        // A node marked as no place to go back to leaves the earlier backNode_ in force.
        if (currentInContent && node != nullptr && !node->IsForceNoBack())
            backNode_ = currentNode_;
        if (currentIsExtras || targetIsExtras)
            extrasBackNode_ = currentNode_;
        if (targetIsExtras && currentInContent && !currentIsExtras) {
            // Remembers the game scene from which extras was opened; WalkToResumableNode returns
            // to it if a save happens there.
            mainGameReturnNode_ = currentNode_;
            SSwitchRecord record;
            // Looks without resetting. If the scene being left had already begun a switch to node
            // B, the way back from extras leads to B and not to the scene just finished.
            if (RunSwitcherCheck(true, false, record) && record.target) {
                mainGameContinueNode_ = record.target;
                extrasBackNode_ = record.target;
            } else {
                mainGameContinueNode_.reset();
            }
        }
        if (currentIsExtras && !currentNode_->IsKindOf(CProject_StrategyGuide::StaticClassInfo()) && targetContent &&
            !targetIsExtras) {
            // Used up by StartFade when the target is entered.
            keepFade_ = true;
            if (const std::shared_ptr<CSoundManager> sound = CSoundManager::GetInstance())
                sound->StopAllSounds();
        }
        return;
    }
    // Leaving the content for a node outside every content.
    if (DynamicCast<CProject_CutSceneWorkingThread>(target) && !savingDisabled_ && !fromMainMenuRequest) {
        // The loading cut scene's saving job writes the package and then leaves the content.
        SaveGame(false, true);
    } else {
        // Must come before LeaveGameContent, which unloads the content and clears the pointer
        // SaveGame writes through. A main menu request is not saved here.
        if (!savingDisabled_ && !fromMainMenuRequest)
            SaveGame(false, false);
        LeaveGameContent();
    }
    backNode_.reset();
}

// Starts the extras content's preload when the player opens an extras page outside the contents
// with none current. A later move to some other content drops it in MoveBetweenContents.
void CProject::PreloadContentOfPage(const std::shared_ptr<CHierarchyObject>& page) {
    if (currentGameContent_ || !page || !page->IsKindOf(CProject_Extras::StaticClassInfo()) ||
        IsInGameContent(page.get()))
        return;
    if (const std::shared_ptr<CProject_GameContent> extras = GetGameContentOfKind(kExtrasGameContent))
        extras->PreloadContent(!savingDisabled_);
}

// contentLoaded_ makes a repeated call harmless, so several exit paths may end here.
void CProject::LeaveGameContent() {
    if (!contentLoaded_)
        return;
    if (const std::shared_ptr<CProject_GameContent> content = DynamicCast<CProject_GameContent>(currentGameContent_))
        content->UnloadContent();
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr)
        if (const std::shared_ptr<IWidgetsInputManager> widgets = input->GetWidgetsInputManager())
            widgets->GetFilter().SetForceNoFilter(false);
    currentGameContent_.reset();
    contentLoaded_ = false;
}

// Runs for the new scene once currentNode_ and sceneHierarchy_ point at it. Activation comes
// before the switchers are collected, and Enter comes last but for the input reset, the fade-in
// and the console.
void CProject::EnterSwitchTarget(const std::shared_ptr<CHierarchyObject>& target,
                                 const std::shared_ptr<CHierarchyObject>& switcher,
                                 const std::shared_ptr<CProject_GameContent>& content) {
    const bool inContent = IsInGameContent(target.get());
    if (inContent && !IsClassNamed(target.get(), "CProject_Hierarchy") && !IsClassNamed(target.get(), "CProject_CutScene"))
        AttachTopScenes(true, true);
    AttachCursorObject(sceneHierarchy_);
    // Automatic play without rendering skips only the activation; the scene's switchers are still
    // collected and the scene is still entered.
    if (!autoPlay_ || renderWhileAutoPlaying_)
        sceneHierarchy_->Activate();
    CollectHierarchySwitchers();
    PointBackSwitchers();
    // True only when the scene being entered also holds the switcher that led here, as when a
    // scene switches to itself.
    if (switcher && switcher->GetOwningHierarchy() == sceneHierarchy_.get())
        switcher->FireTrigger(kAfterEnterTarget);
    // Saved before Enter and without a walk, because the scene just opened is itself the place to
    // resume at. In extras and cut scenes the request stays set for a later scene.
    if (!savingDisabled_ && saveRequested_ && !autoPlay_ && inContent && !IsExtrasNode(target.get()) &&
        !IsCutSceneNode(target.get())) {
        SaveGame(true, false);
        saveRequested_ = false;
    }
    if (inContent)
        PostNodeEvent(target, kNodeEntered);
    if (const std::shared_ptr<CProject_Hierarchy> node = DynamicCast<CProject_Hierarchy>(target))
        node->OnEntered(content);
    if (DynamicCast<CProject_CutSceneWorkingThread>(target)) {
        // The scene will have been used up, so the next DoSwitchMap to this node loads its file
        // again.
        const auto found = nodeRegistry_.find(LookUpNodePosition(*target));
        if (found != nodeRegistry_.end() && found->second.node == target)
            found->second.reloadRequested = true;
    }
    // OnEntered may have started a job that ended the scene at once.
    if (!sceneHierarchy_)
        return;
    sceneHierarchy_->Enter();
    RequestInputReset();
    ISwitcherPeer* hierarchySwitcher = AsSwitcher(switcher);
    if (hierarchySwitcher == nullptr || !hierarchySwitcher->IsNoFade())
        StartFade(0, target);
    if (const std::shared_ptr<IInGameConsole> console = GetInGameConsole())
        console->SetCurrentHierarchy(sceneHierarchy_);
}

// Aims the scene's back switchers at the node to return to: extrasBackNode_ on an extras node that
// has one, otherwise backNode_.
void CProject::PointBackSwitchers() {
    std::vector<ISwitcherPeer*> backSwitchers;
    for (const std::weak_ptr<CHierarchyObject>& entry : switchers_) {
        const std::shared_ptr<CHierarchyObject> object = entry.lock();
        if (ISwitcherPeer* switcher = AsSwitcher(object); switcher && switcher->IsBackSwitcher())
            backSwitchers.push_back(switcher);
    }
    if (backSwitchers.empty())
        return;
    if (!backNode_)
        for (ISwitcherPeer* switcher : backSwitchers)
            if (std::shared_ptr<CHierarchyObject> target = switcher->GetSwitchTargetNode()) {
                // With no node remembered, the first back switcher that has a target in the data
                // supplies it.
                backNode_ = std::move(target);
                break;
            }
    std::shared_ptr<CHierarchyObject> pointAt = backNode_;
    if (IsExtrasNode(currentNode_.get()) && extrasBackNode_)
        pointAt = extrasBackNode_;
    // Aimed at the current node, a back switcher would only reopen the scene it is in, so the
    // existing targets are left alone.
    if (!pointAt || pointAt == currentNode_)
        return;
    for (ISwitcherPeer* switcher : backSwitchers)
        switcher->SetTarget(pointAt);
}

// Saving.

void CProject::SaveAll() {
    if (IsInGameContent(currentNode_.get()))
        SaveGame(false, false);
    // An empty registry means the project is not built yet or already shut down; the profiles are
    // not written then.
    if (const std::shared_ptr<CProfileManager> profiles = ProfileManager(); profiles && !nodeRegistry_.empty())
        profiles->SaveProfiles();
}

// Unless sceneAsItIs is set, the game is first walked on to a node it can resume at, which changes
// currentNode_ and the scene. A finished content is not walked. writeDeferred is handed to
// SaveContent.
void CProject::SaveGame(bool sceneAsItIs, bool writeDeferred) {
    saveRequested_ = false;
    const std::shared_ptr<CProject_GameContent> content = DynamicCast<CProject_GameContent>(currentGameContent_);
    if (sceneHierarchy_ && !sceneAsItIs && !(content && content->IsFinished()))
        WalkToResumableNode();
    if (content)
        content->SaveContent(writeDeferred);
    if (const std::shared_ptr<CProfileManager> profiles = ProfileManager())
        profiles->SaveProfiles();
    if (const std::shared_ptr<CProject_Achievements> achievements = GetAchievements(); achievements && achievements->IsEnabled())
        achievements->SaveProgress();
}

// Plays the started switches through without the player: each scene is entered and left at once,
// until the node is one to resume at or no switcher is active. It moves currentNode_,
// sceneHierarchy_ and switchers_, so callers must hold their own target.
void CProject::WalkToResumableNode() {
    const bool wasExtras = IsExtrasNode(currentNode_.get());
    const std::shared_ptr<CHierarchyObject> continueNode = mainGameContinueNode_;
    // A save made in extras belongs to the main game, so its scene is put back before the walk
    // starts.
    if (wasExtras && mainGameReturnNode_) {
        currentNode_ = mainGameReturnNode_;
        sceneHierarchy_ = GetHierarchyOfNode(currentNode_);
        switchers_.clear();
        CollectHierarchySwitchers();
        StartFade(0, currentNode_);
        if (sceneHierarchy_)
            sceneHierarchy_->Enter();
    }
    const auto leaveForSave = [this] {
        if (!sceneHierarchy_)
            return;
        NotifySceneHierarchy(3);
        // During a switch DoSwitchMap has already left the scene; the test prevents a second
        // Leave.
        if (sceneHierarchy_->IsEntered())
            sceneHierarchy_->Leave();
        NotifySceneHierarchy(5);
    };
    // The scene is left before the switchers are scanned, so one that becomes active through
    // leaving is counted too.
    leaveForSave();
    if (sceneHierarchy_)
        sceneHierarchy_->Deactivate();

    SSwitchRecord record;
    bool walk = true;
    if (wasExtras && continueNode) {
        record.target = continueNode;
    } else {
        record.target = switchTarget_;
        record.switcher = switchSwitcher_;
        // A pending switch is followed only if its switcher still lives and its target lies in a
        // content. Otherwise the record is emptied, so nothing of it mixes with the scan's result.
        if (record.switcher.expired() || !record.target || !IsInGameContent(record.target.get())) {
            record = SSwitchRecord{};
            walk = RunSwitcherCheck(true, true, record);
        }
    }
    // Each node once: a cycle of cut scenes in the data would otherwise never end.
    std::set<const CHierarchyObject*> visited{currentNode_.get()};
    // Cut scenes, CProject_HOGame and CProject_MiniGame are passed through. From a CProject_HOGame
    // leading to a CProject_Location the walk moves on, then stops at the location unless its own
    // active switcher leads to a CProject_CutScene or carries the switch value.
    const auto keepsWalking = [this, &record] {
        if (record.switchValue)
            return true;
        if (IsClassNamed(currentNode_.get(), "CProject_CutScene") || IsClassNamed(currentNode_.get(), "CProject_HOGame") ||
            IsClassNamed(currentNode_.get(), "CProject_MiniGame"))
            return true;
        return IsClassNamed(currentNode_.get(), "CProject_Location") &&
               IsClassNamed(record.target.get(), "CProject_CutScene");
    };
    while (walk && record.target && keepsWalking()) {
        // insert reports false for a node already visited, the starting node included.
        if (!visited.insert(record.target.get()).second) {
            VELTO_LOG(LogWarning, "The save's walk came back to %s: the switchers form a cycle; it stops there",
                      Quoted(record.target->GetName()).c_str());
            break;
        }
        // Copied because the record is emptied at the end of the step.
        const std::shared_ptr<CHierarchyObject> target = record.target;
        PrepareTopScenesForSwitch(IsInGameContent(target.get()) && !HasCustomZoomScene(target.get()) &&
                                  !IsClassNamed(target.get(), "CProject_CutScene"));
        currentNode_ = target;
        const auto* node = dynamic_cast<const CProject_Hierarchy*>(target.get());
        if (const std::shared_ptr<IProperty> file = target->FindProperty("Filename", "")) {
            std::string name;
            // With no file name the previous scene hierarchy stays in place.
            if (file->GetString(name) && !name.empty())
                sceneHierarchy_ = GetHierarchyOfNode(target);
        }
        (void)node;
        switchers_.clear();
        CollectHierarchySwitchers();
        if (!IsClassNamed(target.get(), "CProject_CutScene"))
            AttachTopScenes(true, true);
        StartFade(0, target);
        if (sceneHierarchy_)
            sceneHierarchy_->Enter();
        // Entering and leaving in one go lets the scene's own effects reach the state being saved,
        // as if the player had passed through it.
        leaveForSave();
        UpdateAchievements();
        record = SSwitchRecord{};
        walk = RunSwitcherCheck(true, true, record);
    }
    UpdateAchievements();
}

// Shutdown.

void CProject::Shutdown(bool) {
    IKyve* core = GetEngineCore();
    WaitForPreload();
    for (int kind = 0; kind < kGameContentSlots; ++kind)
        if (const std::shared_ptr<CProject_GameContent> content = GetGameContentOfKind(kind))
            content->WaitForJob();
    bool unloaded = false;
    if (currentNode_) {
        const bool inContent = IsInGameContent(currentNode_.get());
        if (inContent)
            PostNodeEvent(currentNode_, kNodeLeft);
        const auto saveAndUnload = [&](bool sceneAsItIs) {
            // Stops the polling of the background job. While this trigger exists RunSwitcherCheck
            // finds nothing, so the save's walk could not follow any switcher.
            RemoveTrigger(kUpdateWorkingThread);
            if (const std::shared_ptr<IIOManager> io = core != nullptr ? core->GetIOManager() : nullptr)
                io->WaitUntilIdle();
            SaveGame(sceneAsItIs, false);
            LeaveGameContent();
            unloaded = true;
        };
        if (inContent && !savingDisabled_) {
            SaveGame(false, false);
            LeaveGameContent();
            unloaded = true;
        } else if (contentLoaded_ && IsExtrasNode(currentNode_.get())) {
            // Saved from extras with a walk, which first returns to the game scene that extras was
            // opened from.
            saveAndUnload(false);
        } else if (contentLoaded_ && !inContent) {
            // The loading cut scene of a deferred save whose job has not written yet.
            saveAndUnload(true);
        }
    }
    // With saving disabled a content node takes no branch above, so the content is unloaded here
    // without a save.
    if (!unloaded && savingDisabled_ && contentLoaded_)
        LeaveGameContent();
    ReleaseDialogEffects();
    currentNode_.reset();
    // Has to precede the clearing of the registry, because an empty registry suppresses the write.
    if (const std::shared_ptr<CProfileManager> profiles = ProfileManager(); profiles && !nodeRegistry_.empty())
        profiles->SaveProfiles();

    if (sceneHierarchy_)
        sceneHierarchy_->Deactivate();
    for (auto& [position, entry] : nodeRegistry_)
        if (entry.hierarchy) {
            entry.hierarchy->Clear();
            entry.hierarchy.reset();
        }
    nodeRegistry_.clear();
    // Covers a scene whose hierarchy was not held by a registry entry.
    if (sceneHierarchy_) {
        sceneHierarchy_->Clear();
        sceneHierarchy_.reset();
    }
    switchers_.clear();
    switchLeaving_.reset();
    switchTarget_.reset();
    switchSwitcher_.reset();
    // The project's own tree goes last; it holds this object.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // keepAlive holds the project until this function returns, since clearing the tree can release
    // the other references to it.
    if (const std::shared_ptr<CHierarchy> tree = std::static_pointer_cast<CHierarchy>(GetHierarchy()))
        tree->Clear();
}

} // namespace Velto
