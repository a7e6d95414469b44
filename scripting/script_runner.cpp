/*
 * Answers the hierarchy's script hook: it tests the class of the object handed in, casts it to the
 * action, condition or timer class and calls the matching method. An object of another class gives
 * false, or no effect where a timer is expected. The group variants also take the class a group is
 * kept to, and skip the test of the object when that class already proves the cast.
 */
#include "scripting/script_runner.h"

#include "reflection/class_type_info.h"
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

// A group kept to a class of the kind needs no second test of each member.
bool CScriptRunner::RunGroupAction(CHierarchyObject& action, const CClassTypeInfo* groupClass) {
    const CClassTypeInfo* actionClass = CActionLogic::StaticClassInfo().get();
    // Equal pointers pass at once. A null group class, or one outside CActionLogic, proves nothing
    // about the object, so it takes the tested path; the static_cast below does no check of its
    // own.
    if (groupClass != actionClass && (groupClass == nullptr || !groupClass->IsKindOf(actionClass)))
        return RunAction(action);
    // The group holds the action through its run.
    return static_cast<CActionLogic&>(action).RunHeld();
}

bool CScriptRunner::EvaluateGroupCondition(CHierarchyObject& condition, const CClassTypeInfo* groupClass) {
    const CClassTypeInfo* conditionClass = CCondition::StaticClassInfo().get();
    if (groupClass != conditionClass && (groupClass == nullptr || !groupClass->IsKindOf(conditionClass)))
        return EvaluateCondition(condition);
    // Conditions have no held variant: both paths end in the same Evaluate, and only the class
    // test is saved.
    return static_cast<CCondition&>(condition).Evaluate();
}

void CScriptRunner::StartTimer(CHierarchyObject& timer) {
    if (timer.IsKindOf(CTimer::StaticClassInfo().get()))
        static_cast<CTimer&>(timer).StartTimer(true);
}

void CScriptRunner::RestartTimer(CHierarchyObject& timer) {
    if (timer.IsKindOf(CTimer::StaticClassInfo().get()))
        static_cast<CTimer&>(timer).Restart();
}

void CScriptRunner::StopTimer(CHierarchyObject& timer) {
    if (timer.IsKindOf(CTimer::StaticClassInfo().get()))
        static_cast<CTimer&>(timer).StopTimer();
}

// Built on the first call and alive until program exit, so the address given to SetScriptHook does
// not dangle while the program runs.
CScriptRunner& GetScriptRunner() {
    static CScriptRunner runner;
    return runner;
}

} // namespace Velto
