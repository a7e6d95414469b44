/*
 * Switches the HUD between its modes and runs the minigame controls. A change goes through
 * SetHudMode, where the old mode takes its look down before the new one puts its own up; the modes
 * keep nothing but their type and work on the HUD's members. Entering the minigame mode plays a
 * progress scenario over the skip time, and the end of that scenario calls, by name, the method
 * that opens the skip button. Widgets and scenarios are locked when used, so a HUD that lacks one
 * goes on without it.
 */
#include "game/hud/hud_modes.h"

#include "game/hud/hud.h"
#include "game/inventory/inventory.h"
#include "game/objects/game_services.h"
#include "game/project/project_peers.h"
#include "game/zoom/popup_switcher.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/visible_object.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/scenario.h"
#include "scripting/targets/project_targets.h"
#include "widgets/label.h"
#include "widgets/widget.h"

#include <algorithm>

namespace Velto {

namespace {

// One trigger name serves both scenarios. Enter removes it from the show scenario, so it has to be
// the same name under which Leave connected it.
constexpr const char* kScenarioEnd = "OnEnd";

} // namespace

void cInventoryHudModeManager::Enter(CHUD&, int) {
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->RevertFullHide();
}

void cInventoryHudModeManager::Leave(CHUD&, int) {
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->FullHide();
}

// Reads skipTime_, savedSkipProgress_ and the current minigame, so these must be set before the
// switch, as EnterMinigameMode does. The skip button starts locked, and the end of the progress
// scenario unlocks it.
void cMinigameHudModeManager::Enter(CHUD& hud, int) {
    hud.SetMgButtonsVisible(true);
    hud.DisableSkipMinigameButton();
    const std::shared_ptr<CHierarchyObject> self = hud.GetSelf();
    if (const std::shared_ptr<CScenario> progress = hud.mgProgressBarScenario_.Lock()) {
        // The scenario is stretched to skipTime_ before the seek, because the seek position is
        // measured against that length. With a skip time of 60, a saved progress of 80 is cut to
        // 60 less the margin, which leaves the end trigger still to come.
        progress->ScaleToDuration(hud.skipTime_);
        progress->Play();
        // A minigame entered again goes on with its waiting time, but never starts it over.
        if (hud.restoreSkipTime_ && hud.savedSkipProgress_ > 0.0f)
            progress->Seek(std::min(hud.savedSkipProgress_, hud.skipTime_ - CHUD::kRestoredSkipMargin));
        CHUD::ConnectOnce(*progress, kScenarioEnd, self, "EnableSkipMinigameButton");
    }
    if (const std::shared_ptr<CScenario> show = hud.showSkipScenario_.Lock()) {
        show->SetDirection(true);
        show->Play();
        // Leave connects "HideMgButtons" to this scenario's end. Left in place, that connection
        // would hide the buttons as soon as the forward play had brought them in.
        show->RemoveTrigger(kScenarioEnd);
    }
}

// With a show scenario the buttons go when its backward play ends; without one they are hidden
// directly. The minigame is let go first, which does no harm to the hiding, since
// SetMgButtonsVisible asks the minigame about guidelines only when showing.
void cMinigameHudModeManager::Leave(CHUD& hud, int instant) {
    hud.currentMinigame_.reset();
    hud.DisableSkipMinigameButton();
    if (const std::shared_ptr<CScenario> progress = hud.mgProgressBarScenario_.Lock())
        progress->Stop();
    if (const std::shared_ptr<CScenario> show = hud.showSkipScenario_.Lock()) {
        // A show still running forward is stopped before the direction turns, so a quick leave
        // does not mix the two plays.
        if (show->IsPlaying())
            show->StopAnimations();
        show->SetDirection(false);
        show->Play();
        CHUD::ConnectOnce(*show, kScenarioEnd, hud.GetSelf(), "HideMgButtons");
        // The rewind comes after the connection is made, so the hiding is already tied to the
        // scenario's end when an instant leave cuts the play short.
        if (instant != 0)
            show->Rewind();
    } else {
        hud.SetMgButtonsVisible(false);
    }
    hud.SetMgHelp(false, std::string());
}

void cIHOSHudModeManager::Leave(CHUD& hud, int) {
    CHierarchy* hierarchy = hud.GetOwningHierarchy();
    // The list is looked up by class name at run time, so this code needs no type for it. An
    // unregistered class, a missing hierarchy or an empty collection ends the leave quietly.
    const std::shared_ptr<CClassTypeInfo> itemList = FindClass(kItemListClass);
    if (hierarchy == nullptr || !itemList)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> lists = hierarchy->CollectObjectsOfClass(itemList);
    if (!lists || lists->GetCount() == 0)
        return;
    if (const auto first = DynamicCast<CVisibleObject>(lists->GetItem(0)))
        first->Hide();
}

// The HUD's side: the switch and the minigame controls.

void CHUD::ConnectOnce(CRttiClass& source, const char* trigger, const std::shared_ptr<CHierarchyObject>& target,
                       const char* function) {
    // Takes away every earlier connection of this target and function, until DisconnectTrigger
    // reports none left, and then adds one. Entering a mode ten times therefore still leads to one
    // call per trigger, not ten.
    while (source.DisconnectTrigger(trigger, target, function)) {
    }
    source.ConnectTrigger(trigger, target, function, false);
}

// Returns true when the wanted mode is in force afterwards, also when it already was; in that case
// neither Leave nor Enter runs. An unknown type, or a mode object that is not there, returns false
// before anything is touched, so the current mode stays.
bool CHUD::SetHudMode(int type, int argument) {
    if (currentMode_ && currentMode_->GetType() == type)
        return true;
    std::shared_ptr<cHudModeManager> picked;
    switch (type) {
    case cInventoryHudModeManager::kType:
        picked = inventoryMode_;
        break;
    case cMinigameHudModeManager::kType:
        picked = minigameMode_;
        break;
    case cHOHudModeManager::kType:
        picked = hoMode_;
        break;
    case cIHOSHudModeManager::kType:
        picked = ihosMode_;
        break;
    default:
        break;
    }
    if (!picked)
        return false;
    // The modes' steps run scripts that may drop the last other hold on the HUD.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // The same argument goes to both modes: switching from 1 to 0 with argument 1 makes the
    // minigame's leave instant, while the inventory's enter ignores it. currentMode_ changes
    // between the two calls, so GetHudModeType gives the old type during Leave and the new one
    // during Enter.
    if (currentMode_)
        currentMode_->Leave(*this, argument);
    currentMode_ = picked;
    picked->Enter(*this, argument);
    return true;
}

int CHUD::GetHudModeType() const { return currentMode_ ? currentMode_->GetType() : -1; }

void CHUD::EnterMinigameMode(float skipTime, const std::shared_ptr<CHierarchyObject>& minigame, float savedProgress) {
    // The values are stored before the switch because the minigame mode's Enter reads them from
    // the HUD; its argument carries none of them.
    skipTime_ = skipTime;
    savedSkipProgress_ = savedProgress;
    currentMinigame_ = minigame;
    SetHudMode(cMinigameHudModeManager::kType, 0);
}

float CHUD::GetSkipProgressTime() const {
    const std::shared_ptr<CScenario> progress = mgProgressBarScenario_.Lock();
    return progress ? progress->GetTime() : 0.0f;
}

// Enter scaled the scenario to skipTime_, so seeking there moves the waiting time to its end.
void CHUD::CompleteSkipProgress() {
    if (const std::shared_ptr<CScenario> progress = mgProgressBarScenario_.Lock())
        progress->Seek(skipTime_);
}

void CHUD::DisableSkipMinigameButton() {
    if (const std::shared_ptr<CWidget> skip = mgSkipButton_.Lock())
        skip->SetNoInput(true);
}

void CHUD::EnableSkipMinigameButton() {
    if (const std::shared_ptr<CWidget> skip = mgSkipButton_.Lock())
        skip->SetNoInput(false);
}

void CHUD::SetMgButtonsVisible(bool show) {
    if (const std::shared_ptr<CHierarchyObject2D> parent = mgSkipParent_.Lock()) {
        if (show)
            parent->ShowNow();
        else
            parent->Hide();
    }
    const std::shared_ptr<CWidget> guidelines = mgGuidelinesButton_.Lock();
    if (!guidelines)
        return;
    // The button comes only with a minigame that has guidelines to show; every leave fades it
    // out, so without them it stays away.
    const std::shared_ptr<CHierarchyObject> minigame = GetCurrentMinigame();
    // The cast of a null pointer gives null, so having no minigame counts the same as having one
    // without guidelines.
    const auto* peer = dynamic_cast<const IMinigamePeer*>(minigame.get());
    if (show && peer != nullptr && peer->HasGuidelines())
        guidelines->FadeIn(kMgButtonFadeSeconds);
    else if (!show)
        guidelines->FadeOut(kMgButtonFadeSeconds);
    // The hint button stands in the minigame buttons' stead.
    if (IHintService* hints = GetHintService())
        hints->SetHintButtonShown(!show);
}

// Returns whether the request was carried out in full. Hiding needs only the scenario and ignores
// the text; showing also needs the label, and the scenario is already playing when a missing label
// makes it return false.
bool CHUD::SetMgHelp(bool show, const std::string& text) {
    const std::shared_ptr<CScenario> scenario = showHelpScenario_.Lock();
    if (!scenario)
        return false;
    scenario->Stop();
    scenario->SetDirection(show);
    scenario->Play();
    if (!show)
        return true;
    const std::shared_ptr<CLabel> label = helpLabel_.Lock();
    if (!label)
        return false;
    label->SetText(text);
    return true;
}

bool CHUD::GetHelpLabelText(std::string& outText) {
    const std::shared_ptr<CLabel> label = helpLabel_.Lock();
    if (!label)
        return false;
    outText = label->GetText();
    return true;
}

// Asks first and skips later where it can: if the owner has a question dialog, that dialog
// receives the minigame and takes over. Otherwise the minigame is told to skip at once.
void CHUD::PlayerPushedSkipButton() {
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    const std::shared_ptr<CHierarchyObject> minigame = GetCurrentMinigame();
    if (!owner || !minigame)
        return;
    const auto* project = dynamic_cast<const IProjectTarget*>(owner.get());
    const std::shared_ptr<CHierarchyObject> dialog =
        project != nullptr ? project->FindDialogForContent(kSkipQuestionClass) : nullptr;
    auto* question = dynamic_cast<ISkipMinigameDialogPeer*>(dialog.get());
    auto* shown = dynamic_cast<IProjectDialog*>(dialog.get());
    if (question != nullptr && shown != nullptr) {
        // The dialog gets its minigame before it is shown, so it never opens without knowing which
        // one it asks about.
        question->SetMinigame(minigame);
        const auto* host = dynamic_cast<const IMinigameHost*>(owner.get());
        shown->Show(host != nullptr ? host->GetCurrentScene() : nullptr, kSkipQuestionSeconds);
        return;
    }
    if (auto* peer = dynamic_cast<IMinigamePeer*>(minigame.get()))
        peer->RequestSkip();
}

void CHUD::PlayerPushedMgGuidelines() {
    const std::shared_ptr<CHierarchyObject> minigame = GetCurrentMinigame();
    auto* peer = dynamic_cast<IMinigamePeer*>(minigame.get());
    if (peer == nullptr)
        return;
    peer->ToggleGuidelines(mgGuidelinesPopupSwitcher_.Lock());
}

} // namespace Velto
