/*
 * Builds and owns the set of feature services that the rest of the game reaches through the hub.
 * CreateFeaturePack constructs the hub and runs Setup, which turns flag bits into services; until
 * then the getters have nothing to give. Services the platform lacks stay null, so callers must
 * test what they get. Credentials, achievements and social services are grouped by a numeric kind,
 * and a credentials object selects the group for the other two.
 */
#include "featurepack/services/feature_pack_impl.h"

#include <utility>

#include "core/config_interface.h"
#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/string_utils.h"
#include "featurepack/services/newsletter_service.h"
#include "featurepack/services/pushwoosh_service.h"

namespace Velto {
namespace {

// The services this platform does not have.
template <class Service>
std::shared_ptr<Service> PlatformService() {
    return nullptr;
}
// The overload for services that exist once per kind; the kind makes no difference to the null
// answer.
template <class Service>
std::shared_ptr<Service> PlatformService(std::int32_t /*kind*/) {
    return nullptr;
}

} // namespace

FeaturePackImpl::FeaturePackImpl(std::string trackingEndpoint, TrackingTransportSettings transport)
    : trackingEndpoint_(std::move(trackingEndpoint)), transport_(std::move(transport)) {}

FeaturePackImpl::~FeaturePackImpl() {
    // The order is written out so that it does not hang on how the members are declared. Each
    // reset drops only the hub's reference: a service someone else still holds lives on.
    kinds_.clear();
    // Releasing tracking posts what it still holds.
    pushTags_.reset();
    tracking_.reset();
    moreGames_.reset();
    support_.reset();
    tellAFriend_.reset();
    newsletter_.reset();
    ads_.reset();
    rating_.reset();
    auxiliary_.reset();
}

// Each bit is handled on its own, and a clear bit leaves its member as it was. For example, 0x1008
// asks for the newsletter (0x8) and event tracking (0x1000) and nothing else.
bool FeaturePackImpl::Setup(std::uint32_t flags) {
    if (flags & kFeatureAuxiliary)
        auxiliary_ = PlatformService<IAuxiliaryService>();
    // Unlike the other services, a rating service that is already present is kept on a repeated
    // Setup.
    if ((flags & kFeatureRating) && !rating_)
        rating_ = PlatformService<IRatingService>();
    if (flags & kFeatureAds)
        ads_ = PlatformService<IAdService>();
    if (flags & kFeatureNewsletter)
        newsletter_ = std::make_shared<QuorvaneNewsletterService>();
    if (flags & kFeatureTellAFriend)
        tellAFriend_ = PlatformService<ITellAFriendService>();
    if (flags & kFeatureSupport)
        support_ = PlatformService<ISupportService>();
    if (flags & kFeatureMoreGames)
        moreGames_ = PlatformService<IMoreGamesService>();
    if (flags & kFeatureEventTracking) {
        std::string base;
        // An empty endpoint means tracking is not wanted and passes silently, while one that does
        // not parse is logged. Neither makes Setup fail.
        if (trackingEndpoint_.empty())
            tracking_.reset();
        else if (CHttpConnection::ParseEndpoint(trackingEndpoint_, base))
            tracking_ = std::make_shared<QuorvaneEventTrackingService>(std::make_shared<CHttpConnection>(base),
                                                                       transport_);
        else
            VELTO_LOG(LogWarning, "%s is no http or https endpoint; no event tracking",
                      Quoted(kEventTrackingUrlKey).c_str());
    }
    // Tags go nowhere without the platform's push notifications: no service then.
    if ((flags & kFeaturePushTags) && GetPlatformPushNotifications())
        pushTags_ = std::make_shared<PushwooshService>();
    // Indexing creates the entry, so kinds 0 to 3 exist after Setup whatever the flags, though
    // their services may be null.
    for (std::int32_t kind = 0; kind <= 3; ++kind) {
        KindServices& entry = kinds_[kind];
        if (flags & kFeatureCredentials)
            entry.credentials = PlatformService<ICredentialsService>(kind);
        if (flags & kFeatureAchievements)
            entry.achievements = PlatformService<IAchievementsService>(kind);
        if (flags & kFeatureSocial)
            entry.social = PlatformService<ISocialService>(kind);
    }
    return true;
}

// A kind without an entry gets an empty one through operator[], so the answer is null and not an
// error.
std::shared_ptr<ICredentialsService> FeaturePackImpl::GetCredentialsService(std::int32_t kind) {
    return kinds_[kind].credentials;
}

// Null credentials select kind 0. The reference stays valid while other entries are added, because
// std::map does not move its elements.
FeaturePackImpl::KindServices& FeaturePackImpl::EntryOf(const std::shared_ptr<ICredentialsService>& credentials) {
    return kinds_[credentials ? credentials->GetKind() : 0];
}

std::shared_ptr<IAchievementsService> FeaturePackImpl::GetAchievementsService(
    const std::shared_ptr<ICredentialsService>& credentials) {
    return EntryOf(credentials).achievements;
}

std::shared_ptr<ISocialService> FeaturePackImpl::GetSocialService(
    const std::shared_ptr<ICredentialsService>& credentials) {
    return EntryOf(credentials).social;
}

std::vector<std::int32_t> FeaturePackImpl::GetServiceKinds() const {
    std::vector<std::int32_t> kinds;
    for (const auto& entry : kinds_)
        kinds.push_back(entry.first);
    return kinds;
}

std::shared_ptr<FeaturePackImpl> CreateFeaturePack(std::uint32_t flags, const std::string& trackingEndpoint,
                                                   TrackingTransportSettings transport) {
    auto hub = std::make_shared<FeaturePackImpl>(trackingEndpoint, std::move(transport));
    return hub->Setup(flags) ? hub : nullptr;
}

std::shared_ptr<FeaturePackImpl> CreateFeaturePack(std::uint32_t flags) {
    // Stays empty without a core or a configuration, which leads to a hub without tracking.
    std::string endpoint;
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<IConfig> config = core ? core->GetConfig() : nullptr)
        config->GetString(kEventTrackingUrlKey, endpoint);
    return CreateFeaturePack(flags, endpoint);
}

} // namespace Velto
