#pragma once
// CDelayAction: runs the actions of its plain group "Actions" after "Delay"
// seconds of its hierarchy's updates and, when "Looped", again after each
// interval. The countdown is registered with the properties, so a counting
// delay is saved and loaded with its object.
#include "scripting/action_logic.h"

#include <cstdint>

namespace Velto {

class CDelayAction : public CActionLogic {
public:
    static constexpr const char* kDelayName = "Delay";
    static constexpr const char* kIntervalConstName = "Interval const";
    static constexpr const char* kIntervalVarName = "Interval var";
    static constexpr const char* kReplayNumberName = "Replay number";
    static constexpr const char* kLoopedName = "Looped";
    static constexpr const char* kMTimeLeftToFireName = "m_TimeLeftToFire";
    static constexpr const char* kMCountingName = "m_Counting";
    static constexpr const char* kMReplaysLeftName = "m_ReplaysLeft";
    static constexpr std::uint32_t kLooped = 0x80;
    static constexpr std::uint32_t kCounting = 0x4000000;
    // Visits of one delay within a probe that still probe its group.
    static constexpr std::int32_t kProbeVisitLimit = 10;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Busy while counting, with the time left.
    bool IsAnimating() const override;
    bool IsAnimating(float& remainingSeconds) const override;
    // Runs the pending run now, and the further ones "m_ReplaysLeft" allows.
    void StopAnimations() override;
    void Update(float seconds) override;
    // A pending run happens first; then the delay starts again from "Delay".
    bool Execute() override;
    // Probes the group on the first visits of a probe only: the bound of
    // probes through looping scripts. The countdown is not touched.
    bool ProbeProgress() override;

    void FireNow();
    void RunDelayedActions();

    bool IsCounting() const { return (objectFlags_ & kCounting) != 0; }
    bool IsLooped() const { return (objectFlags_ & kLooped) != 0; }
    void SetLooped(bool on);

    float delay = 0.0f;
    float intervalConst = 0.0f;
    float intervalVar = 0.0f;
    std::int32_t replayNumber = 0;
    float timeLeftToFire = 0.0f;
    std::int32_t replaysLeft = 0;

private:
    void SetCounting(bool on);
};

} // namespace Velto
