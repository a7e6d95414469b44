#pragma once
// Event tracking without the sending: whether this installation is tracked, the records of
// one run stamped with the local time, the batches they leave in, and the device record.
// The game thread alone calls it; only the batch text crosses to the sender.
#include <cstdint>
#include <deque>
#include <string>

#include "core/feature_pack.h"

namespace Velto {

// A JSON string's inside: quote, backslash and the control characters escaped.
void AppendJsonEscaped(std::string& out, const std::string& text);

class EventTrackingService : public IEventTrackingService {
public:
    static constexpr const char* kTrackingVersion = "0.1.1";
    // Records queued before they leave in one batch.
    static constexpr std::size_t kBatchRecords = 25;
    // A queue that cannot leave is thrown away at this size.
    static constexpr std::size_t kDropRecords = 200;

    // The app id and version of "game.json", when the engine core has a JSON reader.
    EventTrackingService();

    void Init(const std::string& userId, const std::string& appId, const std::string& appVersion, bool enabled,
              std::uint32_t trackedPercentage, std::uint32_t reportingEndLow,
              std::uint32_t reportingEndHigh) override;
    void StartSession(const std::string& sessionId, bool newSession) override;
    void TrackEvent(const std::string& fragment) override;
    void TrackSessionEvent(const std::string& fragment, std::int32_t gameTime) override;
    void SendQueuedEvents() override;
    void EnableAndTrackDeviceInfo() override;
    void TrackDeviceInfo(bool sendNow) override;

    bool IsEnabled() const { return enabled_; }
    const std::deque<std::string>& QueuedRecords() const { return queue_; }
    const std::string& GetAppId() const { return appId_; }
    const std::string& GetAppVersion() const { return appVersion_; }

protected:
    // The seconds since 1970 that the reporting end is compared with.
    virtual std::int64_t Now() const;

private:
    void Append(std::string record);
    std::string TimeStamp() const;

    std::string sessionId_;
    std::deque<std::string> queue_;
    std::string appVersion_;
    std::string appId_;
    bool newSession_ = false;
    std::string userId_;
    bool enabled_ = false;
    bool deviceInfoSent_ = false;
};

} // namespace Velto
