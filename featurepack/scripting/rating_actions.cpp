/*
 * Script actions that pass a scene's requests on to the rating service. Each Execute first checks
 * whether the action is to be skipped, which counts as success and leaves the service untouched.
 * Only then does it fetch the service, afresh on every run, and forward its request. The prompt
 * action does more: it chooses between an in-game dialog and the native prompt, and the native
 * prompt's answer comes back through a callback into OnRateResult. The actions hold settings but
 * no rating state, so whether the player has rated or banned is a question for the service.
 */
#include "featurepack/scripting/rating_actions.h"

#include "core/event_reporter_interface.h"
#include "featurepack/scripting/feature_pack_action.h"
#include "game/dialogs/dialog.h"
#include "game/project/project.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CFPShowRatePromptAction, CActionLogic, "CFPShowRatePromptAction", 0);
VELTO_RTTI_CLASS(CFPRateAction, CActionLogic, "CFPRateAction", 0);
VELTO_RTTI_CLASS(CFPBanRateAction, CActionLogic, "CFPBanRateAction", 0);
VELTO_RTTI_CLASS(CFPResetRateMyAppAction, CActionLogic, "CFPResetRateMyAppAction", 0);
VELTO_RTTI_CLASS(CFPNotifyAboutSignificantEventAction, CActionLogic, "CFPNotifyAboutSignificantEventAction", 0);

namespace {

// An eighth of a second, used for the in-game dialog; the native prompt takes no fade from here.
constexpr float kPromptFadeSeconds = 0.125f;

std::shared_ptr<IRatingService> RatingService() { return GetFeaturePackService(&IFeaturePack::GetRatingService); }

// Null when the owner is not a project; both callers test for that.
std::shared_ptr<CProject> OwnerProject(const CHierarchyObject& object) {
    return DynamicCast<CProject>(object.GetHierarchyOwner());
}

} // namespace

bool CFPShowRatePromptAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFPShowRatePromptAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = SetFieldDescription(
                  classInfo->AddField(CreateBoolField("", "Use Native Dialog", VELTO_FIELD_OFFSET(C, useNativeDialog))),
                  "When true, a system native dialog will be shown. When false, provide in-game dialog to use.") !=
              nullptr;
    // The registration stands to the left of "&& ok", so this field is still added after an
    // earlier one failed, while the result stays false.
    ok = SetFieldDescription(
             classInfo->AddField(CreateReferenceField<CDialog>("", "Target Dialog", VELTO_FIELD_OFFSET(C, targetDialog))),
             "Provide an in-game dialog window to display rate prompt. If empty, a native dialog will be used.") !=
             nullptr &&
         ok;
    ok = SetFieldDescription(
             classInfo->AddField(CreateBoolField("", "Show Until Rated", VELTO_FIELD_OFFSET(C, showUntilRated))),
             "When checked, prompt will be displayed only if user didn't rated app already.") != nullptr &&
         ok;
    ok = SetFieldDescription(AddActionGroupField(classInfo, "Events", kOnRatedActionsName),
                             "Actions in this group will be fired, when player presses Rate button in prompt.") !=
             nullptr &&
         ok;
    return ok;
}

bool CFPShowRatePromptAction::Execute() {
    if (ShouldSkipFeaturePackAction(*this, FeaturePackGuards::FastForwardAndSwitch))
        return true;
    const std::shared_ptr<IRatingService> rating = RatingService();
    if (!rating)
        return false;
    // A ban holds the prompt back just as a rating does, and not showing it counts as success.
    // With showUntilRated off, neither is asked.
    if (showUntilRated && (rating->IsRated() || rating->IsBanned()))
        return true;
    // useNativeDialog wins over a target that is set. With it off, a target that does not resolve
    // to a CDialog gives null, and the action falls through to the native prompt.
    const std::shared_ptr<CDialog> dialog = useNativeDialog ? nullptr : DynamicCast<CDialog>(targetDialog.Lock());
    if (dialog) {
        std::shared_ptr<CHierarchy> over;
        // The dialog goes over the project's current scene. An action whose owner is not a project
        // offers its own hierarchy instead.
        if (const std::shared_ptr<CProject> project = OwnerProject(*this))
            over = project->GetCurrentScene();
        else
            over = std::dynamic_pointer_cast<CHierarchy>(GetHierarchy());
        dialog->Show(over, kPromptFadeSeconds);
        // Only the in-game path reports the showing here; the native path already runs through the
        // service.
        rating->PromptShown();
        return true;
    }
    // The prompt keeps the action until it answers.
    const std::shared_ptr<CFPShowRatePromptAction> self = DynamicCast<CFPShowRatePromptAction>(GetSelf());
    if (rating->ShowNativePrompt([self](RateResult::Type result) {
            if (self)
                self->OnRateResult(result);
        }))
        return true;
    // The native prompt was not accepted, so the service's refusal handler decides what this
    // action answers.
    return rating->OnNativePromptRefused();
}

// Only the Rate answer runs the event group. The rating itself is not recorded here: that takes a
// call to Rate, as CFPRateAction makes.
void CFPShowRatePromptAction::OnRateResult(std::int32_t result) {
    if (result == RateResult::Rate) {
        RunEventActions(kOnRatedActionsName);
        return;
    }
    if (const std::shared_ptr<CProject> project = OwnerProject(*this))
        project->CloseSceneDialogs();
}

bool CFPRateAction::Execute() {
    if (ShouldSkipFeaturePackAction(*this, FeaturePackGuards::FastForward))
        return true;
    const std::shared_ptr<IRatingService> rating = RatingService();
    if (!rating)
        return false;
    rating->Rate();
    IKyve* core = GetFeaturePackCore();
    // Reported after Rate, and only when there was a service. A missing core or reporter does not
    // change the result: the request was made and the action still answers true.
    if (const std::shared_ptr<IEventReporter> reporter = core ? core->GetEventReporter() : nullptr)
        reporter->ReportRateAction();
    return true;
}

bool CFPBanRateAction::Execute() {
    // The guard is FastForward alone, as in CFPRateAction; the prompt, reset and significant-event
    // actions use FastForwardAndSwitch.
    if (ShouldSkipFeaturePackAction(*this, FeaturePackGuards::FastForward))
        return true;
    const std::shared_ptr<IRatingService> rating = RatingService();
    if (!rating)
        return false;
    rating->Ban();
    return true;
}

bool CFPResetRateMyAppAction::Execute() {
    if (ShouldSkipFeaturePackAction(*this, FeaturePackGuards::FastForwardAndSwitch))
        return true;
    const std::shared_ptr<IRatingService> rating = RatingService();
    if (!rating)
        return false;
    rating->Reset();
    return true;
}

bool CFPNotifyAboutSignificantEventAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateBoolField("", "Can prompt",
                                               VELTO_FIELD_OFFSET(CFPNotifyAboutSignificantEventAction, canPrompt))) !=
           nullptr;
}

bool CFPNotifyAboutSignificantEventAction::Execute() {
    if (ShouldSkipFeaturePackAction(*this, FeaturePackGuards::FastForwardAndSwitch))
        return true;
    const std::shared_ptr<IRatingService> rating = RatingService();
    if (!rating)
        return false;
    // canPrompt is passed on without being acted on here; what follows from it is up to the
    // service.
    rating->NotifySignificantEvent(canPrompt);
    return true;
}

} // namespace Velto
