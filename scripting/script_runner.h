#pragma once
// The scripting layer's side of the hierarchy's script hook: event groups
// run their actions through CActionLogic::Run and condition groups evaluate
// through CCondition::Evaluate; timers start and stop through CTimer.
#include "hierarchy/script_hook.h"

namespace Velto {

class CScriptRunner final : public IScriptHook {
public:
    // False for an object that is no action.
    bool RunAction(CHierarchyObject& action) override;
    // False for an object that is no condition.
    bool EvaluateCondition(CHierarchyObject& condition) override;
    bool RunGroupAction(CHierarchyObject& action, const CClassTypeInfo* groupClass) override;
    bool EvaluateGroupCondition(CHierarchyObject& condition, const CClassTypeInfo* groupClass) override;
    // A new run from "Timer"; nothing for an object that is no timer.
    void StartTimer(CHierarchyObject& timer) override;
    void StopTimer(CHierarchyObject& timer) override;
    void RestartTimer(CHierarchyObject& timer) override;
};

// The one instance, installed by RegisterScriptingClasses.
CScriptRunner& GetScriptRunner();

} // namespace Velto
