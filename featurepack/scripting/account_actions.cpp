/*
 * Registers and runs four script actions: login, logout, posting a text, and posting a text once
 * per key. Execute first checks the fast-forward guard, then looks up its service through the
 * library's core and gives false when there is none. Login, and a post with a panel, hand the
 * service a callback that holds the action weakly; the answer returns through OnLoginResult or
 * OnPostResult, which choose the group to run. The once-only post runs no groups and keeps its
 * marks in a flag store that its instances share.
 */
#include "featurepack/scripting/account_actions.h"

#include <map>

#include "core/string_utils.h"
#include "featurepack/scripting/feature_pack_action.h"
#include "featurepack/services/persistent_store.h"
#include "game/achievements/achievement_panels.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/base_label.h"

namespace Velto {

VELTO_RTTI_CLASS(CFPServiceLoginAction, CActionLogic, "CFPServiceLoginAction", 0);
VELTO_RTTI_CLASS(CFPServiceLogoutAction, CActionLogic, "CFPServiceLogoutAction", 0);
VELTO_RTTI_CLASS(CFPPostToFacebookAction, CActionLogic, "CFPPostToFacebookAction", 0);
VELTO_RTTI_CLASS(CFPPostOnceToFacebookAction, CActionLogic, "CFPPostOnceToFacebookAction", 0);

namespace {

// The same numbering as the "Service" field of the login condition, where 2 is the social network.
// Both posting actions fetch their credentials with it, so the two places must agree.
constexpr std::int32_t kSocialKind = 2;
// One store name serves the whole class, so two actions with the same "Key" share a mark: once one
// has posted, the other skips its post.
constexpr const char* kPostOnceStoreName = "FPPostOnceToFacebookAction";
constexpr const char* kMessageDescription =
    "Provide the text to post, using json:KEY format. [Username] will be resolved to Facebook display name.";

// Takes over the field and passes what AddField returns straight to SetFieldDescription; a null
// from the latter counts as a failed registration.
bool AddDescribed(const std::shared_ptr<CClassTypeInfo>& classInfo, std::shared_ptr<CClassField> field,
                  const char* description) {
    return SetFieldDescription(classInfo->AddField(std::move(field)), description) != nullptr;
}

bool AddDescribedGroup(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* name, const char* description) {
    return SetFieldDescription(AddActionGroupField(classInfo, "Events", name), description) != nullptr;
}

// Stands in for a lasting store on a platform that has none: the marks last for the run.
class MemoryFlagStore final : public IPersistentStore {
public:
    // Looks up with find, not operator[], so asking about an unknown key adds no entry to the map.
    bool GetBool(const std::string& key, bool defaultValue) override {
        const auto found = flags.find(key);
        return found == flags.end() ? defaultValue : found->second;
    }
    void SetBool(const std::string& key, bool value) override { flags[key] = value; }
    // Public because ForgetPostedKeys clears it directly.
    std::map<std::string, bool> flags;
};

// The local static is built on the first call and then shared, so marks set by one action are seen
// by the others. The returned pointer is never null, which lets callers use it unchecked.
const std::shared_ptr<MemoryFlagStore>& RunPostOnceStore() {
    static const auto store = std::make_shared<MemoryFlagStore>();
    return store;
}

// Tries the lasting store again at each call and falls back to the run's store, so the caller gets
// a store to work with either way.
std::shared_ptr<IPersistentStore> PostOnceStore() {
    if (std::shared_ptr<IPersistentStore> lasting = OpenPersistentStore(kPostOnceStoreName))
        return lasting;
    return RunPostOnceStore();
}

} // namespace

// Starts from the raw message, so without a core the text is still usable. The name goes in after
// resolving because the placeholder may stand in the resolved text and not in the key: a key whose
// text is "[Username] won" gives "Ann won" for the name "Ann".
std::string BuildSocialPostText(const std::string& message, const std::string& userName) {
    std::string text = message;
    if (IKyve* core = GetFeaturePackCore())
        core->ResolveText(message, text);
    ReplaceAll(text, "[Username]", userName);
    return text;
}

bool CFPServiceLoginAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFPServiceLoginAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddDescribed(classInfo, CreateIntField("", "Service", VELTO_FIELD_OFFSET(C, service)),
                           "Kind of the credentials to use for Login Action.");
    // The call stands left of "&& ok" on purpose: with the operands swapped, one failed field
    // would short-circuit the registration of those after it. Here a failure is remembered and the
    // rest are still added.
    ok = AddDescribed(classInfo,
                      CreateReferenceField<CHierarchyObject>("", "Username Label", VELTO_FIELD_OFFSET(C, usernameLabel)),
                      "Select Label for optional logged-in username text. If provided, this label will contain "
                      "authenticated username after succesful login.") &&
         ok;
    // The group is registered under the same constant that RunEventActions uses later; the two
    // must match for the actions to be found.
    ok = AddDescribedGroup(classInfo, kOnSuccessName,
                           "Actions in this group will be fired, when the Service reports a succesful login. This "
                           "may happen after a while or immediately.") &&
         ok;
    ok = AddDescribedGroup(classInfo, kOnFailureName,
                           "Actions in this group will be fired, when the Service reports a failure: wrong "
                           "credentials or any other error.") &&
         ok;
    return ok;
}

// True means that the login was requested or skipped by the guard, not that the player is logged
// in; the outcome shows only in the groups. The guard comes before the pending check, so a
// fast-forward reports true even during a login.
bool CFPServiceLoginAction::Execute() {
    if (ShouldSkipFeaturePackAction(*this, FeaturePackGuards::FastForward))
        return true;
    if (loginPending_)
        return false;
    const std::shared_ptr<ICredentialsService> credentials = GetFeaturePackCredentials(service);
    if (!credentials) {
        // A missing service is a failed login for the script too, so the group runs at once. The
        // pending flag is not yet set, and a later run can try again.
        RunEventActions(kOnFailureName);
        return false;
    }
    // Set before Login because the answer may arrive inside that call. Set afterwards, it would
    // undo the reset in OnLoginResult and block later runs.
    loginPending_ = true;
    // The answer may come after the action is gone: it then does nothing.
    std::weak_ptr<CHierarchyObject> weak = GetSelf();
    credentials->Login([weak](bool success, const std::string& userName) {
        if (const auto self = DynamicCast<CFPServiceLoginAction>(weak.lock()))
            self->OnLoginResult(success, userName);
    });
    return true;
}

void CFPServiceLoginAction::OnLoginResult(bool success, const std::string& userName) {
    // Cleared before a group runs, so that an action in the group may start this login again
    // without being refused.
    loginPending_ = false;
    if (!success) {
        RunEventActions(kOnFailureName);
        return;
    }
    // The name is the player's, not a dictionary key: shown as it is.
    if (const auto label = DynamicCast<CBaseLabel>(usernameLabel.LockUnchecked()))
        label->SetPlainText(userName);
    RunEventActions(kOnSuccessName);
}

bool CFPServiceLogoutAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddDescribed(classInfo,
                        CreateIntField("", "Service", VELTO_FIELD_OFFSET(CFPServiceLogoutAction, service)),
                        "Kind of the credentials to use for Logout Action.");
}

// Unlike login, this has no groups and waits for no answer: true means only that Logout was called
// or the guard skipped it.
bool CFPServiceLogoutAction::Execute() {
    if (ShouldSkipFeaturePackAction(*this, FeaturePackGuards::FastForward))
        return true;
    const std::shared_ptr<ICredentialsService> credentials = GetFeaturePackCredentials(service);
    if (!credentials)
        return false;
    credentials->Logout();
    return true;
}

bool CFPPostToFacebookAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFPPostToFacebookAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddDescribed(classInfo, CreateStringField("", "Message", VELTO_FIELD_OFFSET(C, message)),
                           kMessageDescription);
    ok = AddDescribed(classInfo,
                      CreateReferenceField<CAchievementItemPanel>("", "Achievement", VELTO_FIELD_OFFSET(C, achievement)),
                      "Select an achievement object to store and display information about successful post.") &&
         ok;
    ok = AddDescribedGroup(classInfo, kOnSuccessName,
                           "Actions in this group will be fired, when the Service reports a successful post. This "
                           "may happen after a while or immediately.") &&
         ok;
    ok = AddDescribedGroup(classInfo, kOnFailureName,
                           "Actions in this group will be fired, when the Service reports a failure: canceled post "
                           "or an error.") &&
         ok;
    return ok;
}

// Returns what Post reports at once; the answer itself comes later through the callback. The hub
// and the social service are checked one by one, as either may be missing.
bool CFPPostToFacebookAction::Execute() {
    if (ShouldSkipFeaturePackAction(*this, FeaturePackGuards::FastForward))
        return true;
    const std::shared_ptr<ICredentialsService> credentials = GetFeaturePackCredentials(kSocialKind);
    if (!credentials)
        return false;
    const std::shared_ptr<IFeaturePack> hub = GetFeaturePackHub();
    const std::shared_ptr<ISocialService> social = hub ? hub->GetSocialService(credentials) : nullptr;
    if (!social)
        return false;
    const std::string text = BuildSocialPostText(message, credentials->GetUserName());
    // Without a panel there is nothing to mark, so the post goes out with an empty callback and
    // neither group runs.
    if (!achievement.Lock())
        return social->Post(text, {});
    std::weak_ptr<CHierarchyObject> weak = GetSelf();
    return social->Post(text, [weak](const std::string& result) {
        if (const auto self = DynamicCast<CFPPostToFacebookAction>(weak.lock()))
            self->OnPostResult(result);
    });
}

// An empty result is the sign of a cancelled or failed post. A non-empty one must also be accepted
// by the panel: if MarkAchievementPosted gives false, the failure group runs.
void CFPPostToFacebookAction::OnPostResult(const std::string& result) {
    if (result.empty()) {
        RunEventActions(kOnFailureName);
        return;
    }
    // Locked again here, since the panel seen in Execute may have gone before the answer came.
    const std::shared_ptr<CAchievementItemPanel> panel = achievement.Lock();
    if (!panel)
        return;
    RunEventActions(panel->MarkAchievementPosted() ? kOnSuccessName : kOnFailureName);
}

bool CFPPostOnceToFacebookAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFPPostOnceToFacebookAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddDescribed(classInfo, CreateStringField("", "Key", VELTO_FIELD_OFFSET(C, key)),
                           "Provide the key used to store the information whether this post was already sent or "
                           "not.");
    ok = AddDescribed(classInfo, CreateStringField("", "Message", VELTO_FIELD_OFFSET(C, message)),
                      kMessageDescription) &&
         ok;
    return ok;
}

// The service is checked before the mark, so a key already posted still gives false when the
// social service is missing, and true when it is there.
bool CFPPostOnceToFacebookAction::Execute() {
    if (ShouldSkipFeaturePackAction(*this, FeaturePackGuards::FastForward))
        return true;
    const std::shared_ptr<ICredentialsService> credentials = GetFeaturePackCredentials(kSocialKind);
    const std::shared_ptr<IFeaturePack> hub = GetFeaturePackHub();
    const std::shared_ptr<ISocialService> social =
        credentials && hub ? hub->GetSocialService(credentials) : nullptr;
    if (!social)
        return false;
    const std::shared_ptr<IPersistentStore> store = PostOnceStore();
    if (store->GetBool(key, false))
        return true;
    // The mark follows the value Post returns at once, as no callback is given. When it is false
    // the key stays unmarked and the next run tries again; when it is true, later runs with that
    // key stop at the check above.
    const bool posted = social->Post(BuildSocialPostText(message, credentials->GetUserName()), {});
    if (posted)
        store->SetBool(key, true);
    return posted;
}

// Clears only the run's own store; marks held by a lasting store are not touched.
void CFPPostOnceToFacebookAction::ForgetPostedKeys() { RunPostOnceStore()->flags.clear(); }

} // namespace Velto
