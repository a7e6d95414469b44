#pragma once
// The feature-pack hub the engine core may hold (GetFeaturePack), and what the game asks
// of it. Each getter answers empty for a service this build does not offer.
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class IEventTrackingService {
public:
    virtual ~IEventTrackingService() = default;
    // Once, after the profiles are loaded; a service that keeps no session ignores it.
    virtual void Start(const std::string& /*userId*/, const std::string& /*applicationId*/,
                       const std::string& /*version*/, bool /*reportingEnabled*/, std::uint32_t /*trackedUsers*/,
                       std::uint32_t /*periodLow*/, std::uint32_t /*periodHigh*/) {}
};

class IFeaturePack {
public:
    virtual ~IFeaturePack() = default;
    virtual std::shared_ptr<IEventTrackingService> GetEventTrackingService() = 0;
};

} // namespace Velto
