#pragma once
// What the project code asks of objects built in the layers above it (the achievement
// container of the dialogs layer, the feature pack's services). Those layers implement
// these; tests script them.
#include <cstdint>
#include <functional>
#include <memory>

namespace Velto {

struct AchievementEvent;

// Answer flags of IAchievementContainerPeer::HandleEvent.
constexpr std::int32_t kAchievementEventFinished = 1;
constexpr std::int32_t kAchievementEventFinishedToo = 2;
constexpr std::int32_t kAchievementEventChanged = 4;
constexpr std::int32_t kAchievementEventAgain = 8;

// The achievement container inside the achievements store's hierarchy. It tells the
// store when it is set up (CProject_Achievements::SetContainer) and when it goes.
class IAchievementContainerPeer {
public:
    virtual ~IAchievementContainerPeer() = default;
    // Flags: finished (1 or 2), an achievement changed (4), offer again (8). Without 1 and 2
    // the event stays for a later update.
    virtual std::int32_t HandleEvent(const AchievementEvent& event) = 0;
    // Each achievement writes its completed state into the profile manager's global record.
    virtual void PublishCompletion() = 0;
    // Every achievement not completed starts over.
    virtual void ResetUnfinished() = 0;
    // Every achievement the global record lists as completed becomes completed.
    virtual void ApplyGlobalCompletion() = 0;
};

// The feature pack's dashboard: it calls the registered callback when the player asks
// it to return to the main menu. An empty callback unregisters.
class IDashboardService {
public:
    virtual ~IDashboardService() = default;
    virtual void RegisterCallback(std::function<void()> callback) = 0;
};

class IFeaturePackPeer {
public:
    virtual ~IFeaturePackPeer() = default;
    // Empty when the feature pack offers no dashboard.
    virtual std::shared_ptr<IDashboardService> GetDashboardService() = 0;
};

// The process-wide feature pack as the project sees it; empty when there is none.
void SetFeaturePackPeer(const std::shared_ptr<IFeaturePackPeer>& peer);
std::shared_ptr<IFeaturePackPeer> GetFeaturePackPeer();

} // namespace Velto
