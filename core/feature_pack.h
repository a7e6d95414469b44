#pragma once
// The feature-pack hub the engine core may hold (GetFeaturePack), and the services it hands
// out. Each getter answers empty for a service this build does not offer, and every caller
// takes an empty service as a feature that is not there. Each interface carries what its
// callers use and nothing more.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Velto {

class IEventTrackingService {
public:
    virtual ~IEventTrackingService() = default;
    // Once, after the profiles are loaded: the user id, the project's app id and version
    // (those of "game.json" win), whether reporting is on, the tracked percentage and the
    // end of the reporting period in seconds since 1970 as its low and high halves.
    virtual void Init(const std::string& userId, const std::string& appId, const std::string& appVersion,
                      bool enabled, std::uint32_t trackedPercentage, std::uint32_t reportingEndLow,
                      std::uint32_t reportingEndHigh) = 0;
    virtual void StartSession(const std::string& sessionId, bool newSession) = 0;
    // fragment: the inside of a record's "data" object, its values already escaped.
    virtual void TrackEvent(const std::string& fragment) = 0;
    virtual void TrackSessionEvent(const std::string& fragment, std::int32_t gameTime) = 0;
    virtual void SendQueuedEvents() = 0;
    virtual void EnableAndTrackDeviceInfo() = 0;
    virtual void TrackDeviceInfo(bool sendNow) = 0;
    virtual void SendBatchAsync(const std::string& batch) = 0;
};

class INewsletterService {
public:
    virtual ~INewsletterService() = default;
    virtual void Display() = 0;
    virtual bool IsSent() = 0;
    virtual void Reset() = 0;
    virtual int AddStateListener(std::function<void()> listener) = 0;
    virtual void RemoveStateListener(int handle) = 0;
};

class IPushwooshService {
public:
    virtual ~IPushwooshService() = default;
    virtual void SetIntTag(const std::string& name, std::int32_t value, bool once) = 0;
    virtual void SetStringTag(const std::string& name, const std::string& value, bool once) = 0;
    virtual void SetOtherIntTag(const std::string& name, std::int32_t value, bool once) = 0;
};

// What the platform's rating prompt hands back: 0 the player chose to rate.
struct RateResult {
    enum Type : std::int32_t { Rate = 0 };
};

class IRatingService {
public:
    virtual ~IRatingService() = default;
    virtual void NotifySignificantEvent(bool canPrompt) = 0;
    virtual void PromptShown() = 0;
    // True when the platform prompt is shown; the callback then gets the answer once.
    virtual bool ShowNativePrompt(std::function<void(RateResult::Type)> callback) = 0;
    virtual bool OnNativePromptRefused() = 0;
    virtual void Rate() = 0;
    virtual bool IsRated() = 0;
    virtual void Ban() = 0;
    virtual bool IsBanned() = 0;
    virtual void Reset() = 0;
};

class IAdService {
public:
    virtual ~IAdService() = default;
    // In scene units.
    virtual int GetBannerWidth() = 0;
    virtual int GetBannerHeight() = 0;
    virtual void SetPlacement(std::int32_t kind) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Skip() = 0;
};

class ITellAFriendService {
public:
    virtual ~ITellAFriendService() = default;
    // True when the recommendation was made.
    virtual bool TellAFriend() = 0;
};

class ISupportService {
public:
    virtual ~ISupportService() = default;
    virtual void RequestSupport0() = 0;
    virtual void RequestSupport1() = 0;
    virtual void RequestSupport2() = 0;
};

class IMoreGamesService {
public:
    virtual ~IMoreGamesService() = default;
    virtual void ShowMoreGames() = 0;
};

// Service kinds: 0 none, 1 the platform's game service, 2 the social network.
class ICredentialsService {
public:
    virtual ~ICredentialsService() = default;
    virtual std::int32_t GetKind() = 0;
    virtual bool IsLoggedIn() = 0;
    // The callback runs exactly once per login on the main thread, maybe before Login returns.
    virtual void Login(std::function<void(bool success, const std::string& userName)> callback) = 0;
    virtual void Logout() = 0;
    virtual std::string GetUserName() = 0;
};

// No caller asks anything of these two yet beyond their presence.
class IAchievementsService {
public:
    virtual ~IAchievementsService() = default;
};

class IAuxiliaryService {
public:
    virtual ~IAuxiliaryService() = default;
};

class ISocialService {
public:
    virtual ~ISocialService() = default;
    // True when the post was accepted; a given callback runs once, with an empty text for a
    // failure and a non-empty one for success.
    virtual bool Post(const std::string& text, std::function<void(const std::string& result)> callback) = 0;
};

// A named key-value store of flags that outlive the game.
class IPersistentStore {
public:
    virtual ~IPersistentStore() = default;
    virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
    virtual void SetBool(const std::string& key, bool value) = 0;
};

// Every getter answers empty unless the hub overrides it.
class IFeaturePack {
public:
    virtual ~IFeaturePack() = default;
    virtual std::shared_ptr<IAuxiliaryService> GetAuxiliaryService()  { return nullptr; }
    virtual std::shared_ptr<IRatingService> GetRatingService()  { return nullptr; }
    virtual std::shared_ptr<IAdService> GetAdService()  { return nullptr; }
    virtual std::shared_ptr<INewsletterService> GetNewsletterService()  { return nullptr; }
    virtual std::shared_ptr<ITellAFriendService> GetTellAFriendService()  { return nullptr; }
    virtual std::shared_ptr<ISupportService> GetSupportService()  { return nullptr; }
    virtual std::shared_ptr<IMoreGamesService> GetMoreGamesService()  { return nullptr; }
    // A kind without an entry gets an empty one.
    virtual std::shared_ptr<ICredentialsService> GetCredentialsService(std::int32_t /*kind*/)  { return nullptr; }
    // The entry of the kind the credentials report; kind 0 for empty credentials.
    virtual std::shared_ptr<IAchievementsService> GetAchievementsService(
        const std::shared_ptr<ICredentialsService>& /*credentials*/)  { return nullptr; }
    virtual std::shared_ptr<ISocialService> GetSocialService(
        const std::shared_ptr<ICredentialsService>& /*credentials*/)  { return nullptr; }
    virtual std::shared_ptr<IEventTrackingService> GetEventTrackingService()  { return nullptr; }
    virtual std::shared_ptr<IPushwooshService> GetPushwooshService()  { return nullptr; }
};

} // namespace Velto
