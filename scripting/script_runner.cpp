#include "scripting/script_runner.h"

#include "scene/timer.h"
#include "scripting/action_logic.h"
#include "scripting/condition.h"

namespace Velto {

bool CScriptRunner::RunAction(CHierarchyObject& action) {
    if (!action.IsKindOf(CActionLogic::StaticClassInfo().get()))
        return false;
    return static_cast<CActionLogic&>(action).Run();
}

bool CScriptRunner::EvaluateCondition(CHierarchyObject& condition) {
    if (!condition.IsKindOf(CCondition::StaticClassInfo().get()))
        return false;
    return static_cast<CCondition&>(condition).Evaluate();
}

void CScriptRunner::StartTimer(CHierarchyObject& timer) {
    if (timer.IsKindOf(CTimer::StaticClassInfo().get()))
        static_cast<CTimer&>(timer).StartTimer(true);
}

void CScriptRunner::StopTimer(CHierarchyObject& timer) {
    if (timer.IsKindOf(CTimer::StaticClassInfo().get()))
        static_cast<CTimer&>(timer).StopTimer();
}

CScriptRunner& GetScriptRunner() {
    static CScriptRunner runner;
    return runner;
}

} // namespace Velto
