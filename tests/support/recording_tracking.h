#pragma once
// A tracking service that writes every call it gets as one line, a hub that hands it out, and
// the real service keeping the batches it would post.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/feature_pack.h"
#include "featurepack/tracking/event_tracking_service.h"

namespace Velto::Test {

class RecordingTrackingService final : public IEventTrackingService {
public:
    void Init(const std::string& userId, const std::string&, const std::string&, bool, std::uint32_t, std::uint32_t,
              std::uint32_t) override {
        calls.push_back("init " + userId);
    }
    void StartSession(const std::string& sessionId, bool newSession) override {
        calls.push_back("start " + sessionId + (newSession ? " new" : " continued"));
    }
    void TrackEvent(const std::string& fragment) override { calls.push_back("plain " + fragment); }
    void TrackSessionEvent(const std::string& fragment, std::int32_t gameTime) override {
        calls.push_back("session " + std::to_string(gameTime) + " " + fragment);
    }
    void SendQueuedEvents() override { calls.push_back("send"); }
    void EnableAndTrackDeviceInfo() override { calls.push_back("enable"); }
    void TrackDeviceInfo(bool sendNow) override { calls.push_back(sendNow ? "device now" : "device queued"); }
    void SendBatchAsync(const std::string&) override { calls.push_back("batch"); }

    // The calls since the last take.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    std::vector<std::string> calls;
};

class RecordingFeaturePack final : public IFeaturePack {
public:
    std::shared_ptr<IEventTrackingService> GetEventTrackingService() override { return tracking; }

    // Empty: a hub without tracking.
    std::shared_ptr<IEventTrackingService> tracking;
};

// The real service, tracked for sure, keeping the batches it would post.
class BatchKeepingService final : public EventTrackingService {
public:
    BatchKeepingService() { Init("1:2:3:4:5:6:7:8:9:7:39", "app", "1.0", true, 0, 0, 0); }
    void SendBatchAsync(const std::string& batch) override { batches.push_back(batch); }
    std::vector<std::string> batches;
};

} // namespace Velto::Test
