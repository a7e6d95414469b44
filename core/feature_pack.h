#pragma once
// The feature-pack hub the engine core may hold (GetFeaturePack), and what the game asks
// of it. Each getter answers empty for a service this build does not offer.
#include <memory>

namespace Velto {

class IEventTrackingService {
public:
    virtual ~IEventTrackingService() = default;
};

class IFeaturePack {
public:
    virtual ~IFeaturePack() = default;
    virtual std::shared_ptr<IEventTrackingService> GetEventTrackingService() = 0;
};

} // namespace Velto
