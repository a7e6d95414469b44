#pragma once
// The actions that start, stop and pause the timer "Target Timer" names.
// Each answers false, and does nothing, when that timer is gone.
#include "reflection/reference_ptr.h"
#include "scene/timer.h"
#include "scripting/action_logic.h"

namespace Velto {

// A new run with "Force Reset Timer"; without it only a paused timer resumes.
class CStartTimerAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CTimer> targetTimer;
    bool forceReset = false;
};

class CStopTimerAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CTimer> targetTimer;
};

// False for a timer that is not counting.
class CPauseTimerAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CTimer> targetTimer;
};

} // namespace Velto
