#pragma once
// Actions that drive timelines and animated pictures: play a scenario (optionally
// turned and stretched) or a panel's animation, stop either (optionally at its end),
// show a panel's frame at a time, and move a scenario's clock.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

#include <cstdint>

namespace Velto {

class CPanel;
class CScenario;

class CPlayAnimationAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";
    static constexpr const char* kSetDirectionName = "Set direction";
    static constexpr const char* kBackwardName = "Backward";
    static constexpr const char* kSetTimeName = "Set time";
    static constexpr const char* kTimeName = "Time";
    static constexpr std::uint32_t kSetDirection = 0x400000;
    static constexpr std::uint32_t kBackward = 0x800000;
    static constexpr std::uint32_t kSetTime = 0x1000000;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;
    // Probes the scenario's start and end groups as a run would reach them, changing
    // nothing of the scenario; true for any other target.
    bool ProbeProgress() override;
    // Choosing a scenario, or switching "Set time", preloads "Time" with its length.
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    bool HasFlag(std::uint32_t bit) const { return (objectFlags_ & bit) != 0; }
    void SetFlag(std::uint32_t bit, bool on) { objectFlags_ = on ? (objectFlags_ | bit) : (objectFlags_ & ~bit); }

    reference_ptr<CHierarchyObject> target;
    float time = 0.0f;

private:
    // "Set direction" and "Set time" applied to the scenario.
    void PrepareScenario(CScenario& scenario) const;
};

class CStopAnimAction : public CActionLogic {
public:
    static constexpr const char* kScenarioName = "Scenario";
    static constexpr const char* kJumpToEndName = "Jump To End";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CHierarchyObject> scenario;
    bool jumpToEnd = false;
};

// True whatever the panel answers: a time past the last frame keeps the frame.
class CJumpToAnimationTimeAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";
    static constexpr const char* kTimeToSetName = "Time to set";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CPanel> target;
    float timeToSet = 0.0f;
};

// A time at or past the end finishes the scenario with "OnEnd" (or "OnLoop").
class CSetScenarioTimeAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CScenario> target;
    float time = 0.0f;
};

} // namespace Velto
