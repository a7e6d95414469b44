/*
 * Starts and ends the feature-pack library. Creation builds the object, publishes it through a
 * weak pointer, gives the core a hub and then calls the getter of each class in a table. The free
 * look-ups go through that weak pointer, so the holders of the shared pointer decide how long the
 * library lives.
 */
#include "featurepack/featurepack_library.h"

#include "featurepack/scripting/account_actions.h"
#include "featurepack/scripting/feature_pack_conditions.h"
#include "featurepack/scripting/feature_pack_link_actions.h"
#include "featurepack/scripting/rating_actions.h"
#include "featurepack/scripting/report_actions.h"
#include "featurepack/services/feature_pack_impl.h"
#include "featurepack/widgets/ad_widget.h"
#include "featurepack/widgets/ho_tracker.h"
#include "featurepack/widgets/small_objects.h"
#include "featurepack/widgets/publisher_screens.h"

namespace Velto {
namespace {

// Every feature-pack bit.
constexpr std::uint32_t kAllFeatures = 0x3fff;

// Weak, so that publishing the library does not keep it alive. As a local static it is built on
// first use and does not depend on the initialisation order of other files.
std::weak_ptr<FeaturePackObjectsLibrary>& LiveLibrary() {
    static std::weak_ptr<FeaturePackObjectsLibrary> library;
    return library;
}

} // namespace

// The weak pointer has already expired when this runs, so GetFeaturePackCore answers null during
// the teardown. The core is a plain pointer and must still be alive here.
FeaturePackObjectsLibrary::~FeaturePackObjectsLibrary() {
    if (core_)
        core_->SetFeaturePack(nullptr);
    core_ = nullptr;
}

// The self argument must be the shared pointer that owns this very object; only a weak reference
// to it is kept.
bool FeaturePackObjectsLibrary::Init(const std::shared_ptr<FeaturePackObjectsLibrary>& self, IKyve* core) {
    core_ = core;
    // Published before the hub and the classes are made, so code run by those steps can already
    // find this library and its core.
    LiveLibrary() = self;
    const std::shared_ptr<FeaturePackImpl> hub = CreateFeaturePack(kAllFeatures);
    if (!hub)
        return false;
    // A null core is accepted: the hub is then handed to nobody, yet the classes are still
    // registered and the answer is true.
    if (core_)
        core_->SetFeaturePack(hub);
    RegisterFeaturePackClasses();
    return true;
}

std::shared_ptr<FeaturePackObjectsLibrary> NewFeaturePackLibrary(IKyve* core) {
    // Only this entry refuses a second library; CreateFeaturePackLibrary makes no such check and
    // republishes.
    if (!LiveLibrary().expired())
        return nullptr;
    return CreateFeaturePackLibrary(core);
}

std::shared_ptr<FeaturePackObjectsLibrary> CreateFeaturePackLibrary(IKyve* core) {
    auto library = std::make_shared<FeaturePackObjectsLibrary>(core);
    // On failure the local pointer was the only strong one, so returning destroys the library, and
    // its destructor clears the core's feature pack.
    if (!library->Init(library, core))
        return nullptr;
    return library;
}

std::shared_ptr<FeaturePackObjectsLibrary> GetFeaturePackLibrary() { return LiveLibrary().lock(); }

IKyve* GetFeaturePackCore() {
    // The lock holds the library only for this call; the returned core pointer gets no protection
    // from it.
    const std::shared_ptr<FeaturePackObjectsLibrary> library = LiveLibrary().lock();
    return library ? library->GetCore() : nullptr;
}

const std::vector<SFeaturePackClassRow>& GetFeaturePackClassRows() {
    // Built once, on the first call. A new class needs a row here to be reached by
    // RegisterFeaturePackClasses, which goes by the getter and does not read the name.
    static const std::vector<SFeaturePackClassRow> rows = {
        {"CFPIsNewsletterSentCondition", &CFPIsNewsletterSentCondition::StaticClassInfo},
        {"CFPIsServiceLoggedInCondition", &CFPIsServiceLoggedInCondition::StaticClassInfo},
        {"CFPIsRatingBannedCondition", &CFPIsRatingBannedCondition::StaticClassInfo},
        {"CFPIsRatedCondition", &CFPIsRatedCondition::StaticClassInfo},
        {"CFPDisplayNewsletterAction", &CFPDisplayNewsletterAction::StaticClassInfo},
        {"CFPResetNewsletterAction", &CFPResetNewsletterAction::StaticClassInfo},
        {"CFPSupportAction", &CFPSupportAction::StaticClassInfo},
        {"CFPTellAFriendAction", &CFPTellAFriendAction::StaticClassInfo},
        {"CFPOpenURLAction", &CFPOpenURLAction::StaticClassInfo},
        {"CFPSendMailAction", &CFPSendMailAction::StaticClassInfo},
        {"CFPShowMessageBoxAction", &CFPShowMessageBoxAction::StaticClassInfo},
        {"CFPShowRatePromptAction", &CFPShowRatePromptAction::StaticClassInfo},
        {"CFPRateAction", &CFPRateAction::StaticClassInfo},
        {"CFPBanRateAction", &CFPBanRateAction::StaticClassInfo},
        {"CFPResetRateMyAppAction", &CFPResetRateMyAppAction::StaticClassInfo},
        {"CFPNotifyAboutSignificantEventAction", &CFPNotifyAboutSignificantEventAction::StaticClassInfo},
        {"CFPReportShowAchievementsDialogAction", &CFPReportShowAchievementsDialogAction::StaticClassInfo},
        {"CFPReportShowHelpDialogAction", &CFPReportShowHelpDialogAction::StaticClassInfo},
        {"CFPReportOpenStrategyGuideAction", &CFPReportOpenStrategyGuideAction::StaticClassInfo},
        {"CFPReportCustomEventAction", &CFPReportCustomEventAction::StaticClassInfo},
        {"CFPK4ReportAction", &CFPK4ReportAction::StaticClassInfo},
        {"CFPShowNativeAchievementDialogAction", &CFPShowNativeAchievementDialogAction::StaticClassInfo},
        {"CFPServiceLoginAction", &CFPServiceLoginAction::StaticClassInfo},
        {"CFPServiceLogoutAction", &CFPServiceLogoutAction::StaticClassInfo},
        {"CFPPostToFacebookAction", &CFPPostToFacebookAction::StaticClassInfo},
        {"CFPPostOnceToFacebookAction", &CFPPostOnceToFacebookAction::StaticClassInfo},
        {"CFPK4HoTracker", &CFPK4HoTracker::StaticClassInfo},
        {"CFPK4KeyTrigger", &CFPK4KeyTrigger::StaticClassInfo},
        {"CFPNewsletter", &CFPNewsletter::StaticClassInfo},
        {"CExampleObject", &CExampleObject::StaticClassInfo},
        {"CFPAdWidget", &CFPAdWidget::StaticClassInfo},
        {"CFPK4UI", &CFPK4UI::StaticClassInfo},
        {"CFPK4MoreGames", &CFPK4MoreGames::StaticClassInfo},
        {"CFPShowMoreGamesAction", &CFPShowMoreGamesAction::StaticClassInfo},
    };
    return rows;
}

void RegisterFeaturePackClasses() {
    // The returned type information is dropped, as the call itself is what matters. A row without
    // a getter is skipped.
    for (const SFeaturePackClassRow& row : GetFeaturePackClassRows())
        if (row.getter)
            row.getter();
}

} // namespace Velto
