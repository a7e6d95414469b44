/*
 * Runs two checks in sequence, with step_ as the number of the next one. A check that opens a
 * dialog stops the run, and CurrentDialogHiden picks it up from step_ when the sound notice
 * closes. A check that opens nothing lets the run go straight on, until step_ has passed the last
 * check.
 */
#include "game/dialogs/check_profiles_action.h"

#include "core/kyve_interface.h"
#include "game/dialogs/dialog.h"
#include "game/dialogs/profile_dialog.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"

namespace Velto {

VELTO_RTTI_CLASS(CCheckProfilesAction, CActionLogic, "CCheckProfilesAction", 0);

namespace {

std::shared_ptr<CHierarchy> ActionHierarchyOf(const CHierarchyObject& object) {
    CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr ? hierarchy->GetSelfPointer() : nullptr;
}

} // namespace

bool CCheckProfilesAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // The trigger calls below name the handler by this string, so the spellings must match.
    classInfo->AddFunction(MakeFunctionDef("CurrentDialogHiden", &CCheckProfilesAction::CurrentDialogHiden));
    return true;
}

bool CCheckProfilesAction::Execute() {
    step_ = 0;
    const bool opened = CheckSoundCard();
    // Raised even when a dialog opened, so the hide handler resumes at step 1 and not at the sound
    // check.
    ++step_;
    if (!opened)
        RunSteps();
    return true;
}

bool CCheckProfilesAction::RunStep() {
    switch (step_) {
    case 0: return CheckSoundCard();
    case 1: return CheckProfiles();
    default: return false;
    }
}

void CCheckProfilesAction::RunSteps() {
    while (true) {
        // With nothing to show, step 1 returns false and step_ becomes 2; the next round finds
        // done true, runs the empty default step and returns with step_ at 3.
        const bool done = step_ >= 2;
        const bool opened = RunStep();
        ++step_;
        if (done || opened)
            return;
    }
}

void CCheckProfilesAction::CurrentDialogHiden(const SEventCallInfo& info) {
    if (info.sender)
        info.sender->DisconnectTrigger("OnHide", LockSelf(), "CurrentDialogHiden");
    const bool done = step_ >= 2;
    const bool opened = RunStep();
    ++step_;
    if (!done && !opened)
        RunSteps();
}

bool CCheckProfilesAction::CheckSoundCard() {
    IKyve* core = GetEngineCore();
    if (core && core->GetAudioDevice())
        return false;
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    const auto* project = dynamic_cast<const CProject*>(owner.get());
    const std::shared_ptr<CDialog> notice =
        project != nullptr ? DynamicCast<CDialog>(project->FindDialogForContent("CInfoNoSoundCardDialog")) : nullptr;
    // Without a notice to show the check counts as passed, so the run is not left waiting for a
    // hide.
    if (!notice)
        return false;
    notice->Show(ActionHierarchyOf(*this), CDialog::kFadeSeconds);
    notice->ConnectTriggerOnce("OnHide", LockSelf(), "CurrentDialogHiden", false);
    return true;
}

bool CCheckProfilesAction::CheckProfiles() {
    const std::shared_ptr<CProfileDialog> profiles = GetProfileDialog();
    return profiles && profiles->RunFirstShowCheck(ActionHierarchyOf(*this));
}

} // namespace Velto
