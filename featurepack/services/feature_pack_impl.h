#pragma once
// The feature-pack hub of this platform: the newsletter sign-up, event tracking when an
// endpoint is configured, and an empty answer for every service the platform lacks.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/feature_pack.h"
#include "featurepack/tracking/quorvane_event_tracking_service.h"

namespace Velto {

// The feature bits of CreateFeaturePack.
enum FeaturePackFlags : std::uint32_t {
    kFeatureAuxiliary = 0x1,
    kFeatureRating = 0x2,
    kFeatureAds = 0x4,
    kFeatureNewsletter = 0x8,
    kFeatureTellAFriend = 0x10,
    kFeatureSupport = 0x20,
    kFeatureMoreGames = 0x80,
    kFeatureCredentials = 0x100,
    kFeatureAchievements = 0x200,
    kFeatureSocial = 0x400,
    kFeatureEventTracking = 0x1000,
    kFeaturePushTags = 0x2000,
};

// The configuration key naming the tracking endpoint; tracking exists only when it is set.
constexpr const char* kEventTrackingUrlKey = "EventTracking.URL";

class FeaturePackImpl final : public IFeaturePack {
public:
    // trackingEndpoint: "http(s)://host[:port]", or empty for no tracking service.
    FeaturePackImpl(std::string trackingEndpoint, TrackingTransportSettings transport);
    // Releases the services in the reverse order of their getters.
    ~FeaturePackImpl() override;

    bool Setup(std::uint32_t flags);

    std::shared_ptr<IAuxiliaryService> GetAuxiliaryService() override { return auxiliary_; }
    std::shared_ptr<IRatingService> GetRatingService() override { return rating_; }
    std::shared_ptr<IAdService> GetAdService() override { return ads_; }
    std::shared_ptr<INewsletterService> GetNewsletterService() override { return newsletter_; }
    std::shared_ptr<ITellAFriendService> GetTellAFriendService() override { return tellAFriend_; }
    std::shared_ptr<ISupportService> GetSupportService() override { return support_; }
    std::shared_ptr<IMoreGamesService> GetMoreGamesService() override { return moreGames_; }
    std::shared_ptr<ICredentialsService> GetCredentialsService(std::int32_t kind) override;
    std::shared_ptr<IAchievementsService> GetAchievementsService(
        const std::shared_ptr<ICredentialsService>& credentials) override;
    std::shared_ptr<ISocialService> GetSocialService(const std::shared_ptr<ICredentialsService>& credentials) override;
    std::shared_ptr<IEventTrackingService> GetEventTrackingService() override { return tracking_; }
    std::shared_ptr<IPushwooshService> GetPushwooshService() override { return pushTags_; }

    // The kinds that have an entry, in order.
    std::vector<std::int32_t> GetServiceKinds() const;

private:
    struct KindServices {
        std::shared_ptr<ICredentialsService> credentials;
        std::shared_ptr<IAchievementsService> achievements;
        std::shared_ptr<ISocialService> social;
    };
    KindServices& EntryOf(const std::shared_ptr<ICredentialsService>& credentials);

    std::string trackingEndpoint_;
    TrackingTransportSettings transport_;
    std::shared_ptr<IAuxiliaryService> auxiliary_;
    std::shared_ptr<IRatingService> rating_;
    std::shared_ptr<IAdService> ads_;
    std::shared_ptr<INewsletterService> newsletter_;
    std::shared_ptr<ITellAFriendService> tellAFriend_;
    std::shared_ptr<ISupportService> support_;
    std::shared_ptr<IMoreGamesService> moreGames_;
    std::shared_ptr<IEventTrackingService> tracking_;
    std::shared_ptr<IPushwooshService> pushTags_;
    std::map<std::int32_t, KindServices> kinds_;
};

// The hub with the endpoint of the engine core's configuration ("EventTracking.URL").
std::shared_ptr<FeaturePackImpl> CreateFeaturePack(std::uint32_t flags);
// The hub with the given endpoint (empty: no tracking) and transport settings.
std::shared_ptr<FeaturePackImpl> CreateFeaturePack(std::uint32_t flags, const std::string& trackingEndpoint,
                                                   TrackingTransportSettings transport = {});

} // namespace Velto
