/*
 * Runs the script actions that reach outside the game: newsletter, support, recommendation, more
 * games, web and mail links, and a message box. Those that need a feature-pack service fetch it at
 * each run and give false without it, while links and mail go straight to the platform helpers.
 * The message box is the only one that finishes later: its callback holds the action weakly and
 * leads to OnClose, which runs the close group. Only the message box obeys the fast-forward guard.
 */
#include "featurepack/scripting/feature_pack_link_actions.h"

#include "core/engine_core_access.h"
#include "core/event_reporter_interface.h"
#include "featurepack/scripting/feature_pack_action.h"
#include "featurepack/services/feature_pack_internals.h"
#include "featurepack/services/newsletter_service.h"
#include "featurepack/widgets/publisher_screens.h"
#include "game/project/project.h"
#include "hierarchy/achievement_event.h"
#include "io/json_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "reflection/rtti_cast.h"
#include "scene/object_2d_ref.h"

namespace Velto {

VELTO_RTTI_CLASS(CFPDisplayNewsletterAction, CActionLogic, "CFPDisplayNewsletterAction", 0);
VELTO_RTTI_CLASS(CFPResetNewsletterAction, CActionLogic, "CFPResetNewsletterAction", 0);
VELTO_RTTI_CLASS(CFPSupportAction, CActionLogic, "CFPSupportAction", 0);
VELTO_RTTI_CLASS(CFPTellAFriendAction, CActionLogic, "CFPTellAFriendAction", 0);
VELTO_RTTI_CLASS(CFPOpenURLAction, CActionLogic, "CFPOpenURLAction", 0);
VELTO_RTTI_CLASS(CFPSendMailAction, CActionLogic, "CFPSendMailAction", 0);
VELTO_RTTI_CLASS(CFPShowMessageBoxAction, CActionLogic, "CFPShowMessageBoxAction", 0);
VELTO_RTTI_CLASS(CFPShowMoreGamesAction, CActionLogic, "CFPShowMoreGamesAction", 0);

namespace {

bool AddDescribedField(const std::shared_ptr<CClassTypeInfo>& classInfo, std::shared_ptr<CClassField> field,
                       const char* description) {
    return SetFieldDescription(classInfo->AddField(std::move(field)), description) != nullptr;
}

} // namespace

// Names the text keys that are used from code and so appear in no field of the action. The base
// class adds its own names first; these are appended and nothing is replaced.
void CFPDisplayNewsletterAction::CollectCodeResourceNames(std::vector<std::string>& sounds,
                                                          std::vector<std::string>& textKeys) const {
    CActionLogic::CollectCodeResourceNames(sounds, textKeys);
    textKeys.push_back(kNewsletterSubjectKey);
    textKeys.push_back(kNewsletterMessageKey);
}

// Reporting is optional: without a core or a reporter the newsletter is still shown and the result
// is true. The report follows the display, so a missing service reports nothing.
bool CFPDisplayNewsletterAction::Execute() {
    const auto newsletter = GetFeaturePackService(&IFeaturePack::GetNewsletterService);
    if (!newsletter)
        return false;
    newsletter->Display();
    IKyve* core = GetFeaturePackCore();
    if (const std::shared_ptr<IEventReporter> reporter = core ? core->GetEventReporter() : nullptr)
        reporter->ReportOpenNewsletter();
    return true;
}

bool CFPResetNewsletterAction::Execute() {
    const auto newsletter = GetFeaturePackService(&IFeaturePack::GetNewsletterService);
    if (!newsletter)
        return false;
    newsletter->Reset();
    return true;
}

bool CFPSupportAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddDescribedField(classInfo, CreateIntField("", kKindName, VELTO_FIELD_OFFSET(CFPSupportAction, kind)),
                             "Kind of the support request.");
}

// The service is checked before the kind. With a service, kind 3 asks for nothing and still gives
// true; without one, even a known kind gives false.
bool CFPSupportAction::Execute() {
    const auto support = GetFeaturePackService(&IFeaturePack::GetSupportService);
    if (!support)
        return false;
    switch (kind) {
    case 0: support->RequestSupport0(); break;
    case 1: support->RequestSupport1(); break;
    case 2: support->RequestSupport2(); break;
    default: break;
    }
    return true;
}

// The event is raised only after TellAFriend reports true; a refused recommendation gives false
// and raises nothing.
bool CFPTellAFriendAction::Execute() {
    const auto friends = GetFeaturePackService(&IFeaturePack::GetTellAFriendService);
    if (!friends || !friends->TellAFriend())
        return false;
    // Stays 0 when the owner is not a project, and the event is still raised. Otherwise the
    // content value is scaled by 0.0001: 125000 becomes 12.5.
    float value = 0.0f;
    if (const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner()))
        value = static_cast<float>(project->GetGameContentValue() * 0.0001);
    RaiseAchievementEvent(GetSelf(), 7, 3, value);
    return true;
}

bool CFPShowMoreGamesAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFPShowMoreGamesAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddDescribedField(classInfo, CreateIntField("", "Action", VELTO_FIELD_OFFSET(C, action)),
                                "!K4 More Games only! Decides if More Games should be shown or hidden.");
    // The screen reference goes into a group of its own, named alike here and in the field's first
    // argument.
    CClassTypeInfo::BeginGroup("References");
    ok = AddDescribedField(classInfo,
                           CreateReferenceField<CHierarchyObject2D>("References", "K4 More Games",
                                                                    VELTO_FIELD_OFFSET(C, screen)),
                           "Dedicated K4 More Games object.") &&
         ok;
    return ok;
}

// The screen has priority over the service. An empty reference, or an object of another type,
// falls through to the service, where "Action" plays no part: that path can only show.
bool CFPShowMoreGamesAction::Execute() {
    if (const auto target = DynamicCast<CFPK4MoreGames>(ResolveObject2DRef(screen))) {
        target->ShowOrHide(action == 0);
        return true;
    }
    const auto moreGames = GetFeaturePackService(&IFeaturePack::GetMoreGamesService);
    if (!moreGames)
        return false;
    moreGames->ShowMoreGames();
    return true;
}

// These two fields carry no description, so they go to AddField directly and its result is the one
// checked.
bool CFPOpenURLAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFPOpenURLAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateStringField("", kURLName, VELTO_FIELD_OFFSET(C, url))) != nullptr;
    ok = classInfo->AddField(CreateBoolField("", kInternalBrowserName, VELTO_FIELD_OFFSET(C, internalBrowser))) !=
             nullptr &&
         ok;
    return ok;
}

bool CFPOpenURLAction::Execute() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IJSONManager> json = core ? core->GetJSONManager() : nullptr;
    // An empty "URL" is not looked up. A key found in the JSON gives its text; an address written
    // in directly finds no text there and is used as it stands below.
    std::string address = json && !url.empty() ? json->GetString(url) : std::string();
    if (address.empty())
        address = url;
    // Refused or failed links change nothing for the script.
    if (!address.empty())
        OpenURL(address, internalBrowser);
    return true;
}

bool CFPSendMailAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFPSendMailAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddDescribedField(classInfo, CreateStringField("", "Recipient", VELTO_FIELD_OFFSET(C, recipient)),
                                "Message's recipient");
    ok = AddDescribedField(classInfo, CreateStringField("", "Subject", VELTO_FIELD_OFFSET(C, subject)), "Subject") &&
         ok;
    ok = AddDescribedField(classInfo, CreateStringField("", "Message", VELTO_FIELD_OFFSET(C, message)), "Message") &&
         ok;
    return ok;
}

// The fields are passed on without a JSON or locale lookup, unlike those of the link and message
// box actions.
bool CFPSendMailAction::Execute() { return OpenMailTo(recipient.c_str(), subject.c_str(), message.c_str()); }

// The three texts are marked as text keys because Execute passes them through LocalizeText; a new
// field that is localised there needs the same mark.
bool CFPShowMessageBoxAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFPShowMessageBoxAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddDescribedField(classInfo, MarkTextKeyField(CreateStringField("", "Title", VELTO_FIELD_OFFSET(C, title))),
                                "MessageBox Title Text.");
    ok = AddDescribedField(classInfo, MarkTextKeyField(CreateStringField("", "Message", VELTO_FIELD_OFFSET(C, message))),
                           "MessageBox Message Text.") &&
         ok;
    ok = AddDescribedField(classInfo, MarkTextKeyField(CreateStringField("", "Button", VELTO_FIELD_OFFSET(C, button))),
                           "MessageBox Button Text.") &&
         ok;
    ok = SetFieldDescription(AddActionGroupField(classInfo, "Events", kOnCloseActionsName),
                             "Actions in this group will be fired, when the MessageBox is closed.") != nullptr &&
         ok;
    return ok;
}

// Returns true as soon as the box is requested, without waiting for the player. During a
// fast-forward no box is asked for, so the close group does not run either.
bool CFPShowMessageBoxAction::Execute() {
    if (ShouldSkipFeaturePackAction(*this, FeaturePackGuards::FastForward))
        return true;
    // The box closes later: an action deleted meanwhile runs nothing.
    std::weak_ptr<CHierarchyObject> weak = GetSelf();
    // The texts are localised now, while the action is sure to exist, and handed over ready; the
    // callback needs only the weak pointer.
    ShowFeaturePackMessageBox(
        [weak](std::int32_t pressed) {
            if (const auto self = DynamicCast<CFPShowMessageBoxAction>(weak.lock()))
                self->OnClose(pressed);
        },
        LocalizeText(title.c_str()), LocalizeText(message.c_str()), {LocalizeText(button.c_str())});
    return true;
}

// The box has a single button, so its number is ignored and any close runs the same group.
void CFPShowMessageBoxAction::OnClose(std::int32_t) { RunEventActions(kOnCloseActionsName); }

} // namespace Velto
